// The data colour dialog `ConfigDataColor`: one row per channel of the open log, each colour stored at once.
#pragma once

#include <QDialog>
#include <QPointer>
#include <array>

class QLabel;
class QPushButton;
class QSpacerItem;

namespace session {
class LogSession;
}

namespace dialogs {

class DataColourDialog : public QDialog {
  Q_OBJECT
 public:
  // `settingsDialog` is enabled and activated again when this dialog is unloaded.
  DataColourDialog(QWidget* mainWindow, session::LogSession& session, QWidget* settingsDialog);
  ~DataColourDialog() override;

  void pressExit();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void chooseColour(int row);
  void unload();

  QPointer<QWidget> m_mainWindow;
  QPointer<session::LogSession> m_session;
  QPointer<QWidget> m_settingsDialog;
  bool m_unloaded = false;
  std::array<QPushButton*, 25> m_colourButtons{};
  std::array<QLabel*, 25> m_channelLabels{};
  QSpacerItem* m_exitGap = nullptr;
  QPushButton* m_exitButton = nullptr;
};

}  // namespace dialogs
