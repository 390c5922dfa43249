// The settings dialog `Configura`: language, graph, panel colours and the KML export options.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpacerItem;
class QVBoxLayout;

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
  void buildIntervalGroup();
  void buildButtons();
  void arrangeGroups();
  void alignGroupContents();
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

  // Where each group's rows start, twips from its corner.
  struct GroupOrigin {
    QGroupBox* group;
    int left;
    int top;
  };
  std::vector<GroupOrigin> m_groupOrigins;
  QVBoxLayout* m_dialogLayout = nullptr;
  // Owned by the layout; the export-only arrangement closes the first two.
  QSpacerItem* m_gapAfterGeneral = nullptr;
  QSpacerItem* m_gapAfterColours = nullptr;
  QSpacerItem* m_gapBeforeButtons = nullptr;
  QGroupBox* m_exportGroup = nullptr;    // "Export Map"
  QGroupBox* m_generalGroup = nullptr;   // "General"
  QGroupBox* m_colourGroup = nullptr;    // "Colors"
  QGroupBox* m_intervalGroup = nullptr;  // "Mark Points intervals"
  QGroupBox* m_altitudeGroup = nullptr;  // GPS / Baro
  QComboBox* m_languageList = nullptr;
  QComboBox* m_idColumnList = nullptr;  // the column that names the placemarks
  QCheckBox* m_saveFilters = nullptr;
  QCheckBox* m_saveView = nullptr;
  QCheckBox* m_drawNegative = nullptr;
  QCheckBox* m_namePoints = nullptr;
  QCheckBox* m_heightLines = nullptr;
  QCheckBox* m_askBeforeExport = nullptr;
  QCheckBox* m_startEndLabels = nullptr;
  std::array<QRadioButton*, 2> m_documentKind{};    // mark points, lines
  std::array<QRadioButton*, 3> m_intervalKind{};    // fixed, minimum distance, by speed
  std::array<QRadioButton*, 2> m_graphScale{};      // from zero, from the minimum
  std::array<QRadioButton*, 2> m_altitudeSource{};  // GPS, barometric
  QLineEdit* m_everyNthPoint = nullptr;
  QLineEdit* m_minimumDistance = nullptr;
  std::array<QLineEdit*, 4> m_speedSteps{};  // one mark in this many points, per speed band
  std::array<QLabel*, 5> m_swatch{};
  std::array<QPushButton*, 4> m_colourBack{};
  std::array<QPushButton*, 5> m_colourFore{};
  QPushButton* m_okButton = nullptr;
  QPushButton* m_cancelButton = nullptr;
  QPushButton* m_dataColoursButton = nullptr;
  QPushButton* m_limitsButton = nullptr;   // the channel limits dialog
  QCheckBox* m_checkMap = nullptr;         // "Map_Background": tiles under the track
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
