// The settings dialog `Configura`: language, graph, panel colours and the KML export options.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace session {
class LogSession;
}

namespace dialogs {

class DataColourDialog;
class LimitsDialog;

class ConfiguraDialog : public QDialog {
  Q_OBJECT
 public:
  // Loads the dialog in the full arrangement for the log of `session`; what OK changes is told
  // through it. The dialog is a window of its own, so that disabling `mainWindow` leaves it usable.
  ConfiguraDialog(QWidget* mainWindow, session::LogSession& session);
  ~ConfiguraDialog() override;

  // The export-only arrangement: only the group "Export Map", moved to the top.
  void arrangeForExport();
  bool exportOnly() const { return m_exportOnly; }

  void pressOk();
  void pressCancel();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildGeneralGroup();
  void buildColourGroup();
  void buildExportGroup();
  void buildButtons();
  void applyCaptionColours();
  void load();
  void showTextsInLanguage();
  void chooseColour(int row, bool background);
  void openDataColours();
  void intervalChosen(int index);
  void unload();

  QPointer<QWidget> m_mainWindow;
  QPointer<session::LogSession> m_session;
  bool m_exportOnly = false;
  QPointer<DataColourDialog> m_dataColours;
  QPointer<LimitsDialog> m_limitsDialog;
  QString m_openedLanguage;
  bool m_unloaded = false;

  QGroupBox* m_frame1 = nullptr;  // Export Map
  QGroupBox* m_frame2 = nullptr;  // General
  QGroupBox* m_frame3 = nullptr;  // Colors
  QGroupBox* m_frame4 = nullptr;  // Mark Points intervals
  QGroupBox* m_frame5 = nullptr;  // GPS / Baro
  QComboBox* m_combo1 = nullptr;
  QComboBox* m_comboId = nullptr;
  QCheckBox* m_check1 = nullptr;
  QCheckBox* m_check2 = nullptr;
  QCheckBox* m_check4 = nullptr;
  std::array<QCheckBox*, 4> m_check3{};
  std::array<QRadioButton*, 2> m_option1{};
  std::array<QRadioButton*, 3> m_option2{};
  std::array<QRadioButton*, 2> m_option3{};
  std::array<QRadioButton*, 2> m_option4{};
  QLineEdit* m_text1 = nullptr;
  QLineEdit* m_text2 = nullptr;
  std::array<QLineEdit*, 4> m_text3{};
  std::array<QLabel*, 5> m_swatch{};
  std::array<QPushButton*, 4> m_colourBack{};
  std::array<QPushButton*, 5> m_colourFore{};
  QPushButton* m_command1 = nullptr;
  QPushButton* m_command2 = nullptr;
  QPushButton* m_command3 = nullptr;
  QPushButton* m_limits = nullptr;  // the channel limits dialog
  QCheckBox* m_checkMap = nullptr;  // "Map_Background": tiles under the track
  QLineEdit* m_textTiles = nullptr;        // "Map_Tiles": the tile server's address
  QLineEdit* m_textAttribution = nullptr;  // "Map_Attribution": the credit it asks for
  QLabel* m_languageLabel = nullptr;
  QLabel* m_graphicLabel = nullptr;
  std::array<QLabel*, 5> m_pointsLabel{};
  std::array<QLabel*, 4> m_speedLabel{};
};

// `M_Settings`: disables the main window and shows the full dialog without waiting.
ConfiguraDialog* openSettings(QWidget* mainWindow, session::LogSession& session);
// The KML export's question: the export-only arrangement, modal; returns when it is closed.
void askExportOptions(QWidget* mainWindow, session::LogSession& session);

}  // namespace dialogs
