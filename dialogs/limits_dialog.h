// The channel limits dialog: a lower and an upper limit per graphable channel and the rows within
// which the exceedance list joins its stretches, stored on OK.
#pragma once

#include <QDialog>
#include <QPointer>
#include <vector>

class QLineEdit;
class QSpinBox;

namespace session {
class LogSession;
}

namespace dialogs {

class LimitsDialog : public QDialog {
  Q_OBJECT
 public:
  // Lists the graphable channels of the open log's column table with their stored limits. The
  // settings dialog `settingsDialog` is disabled while this one is open; OK tells the session the
  // limits changed, and the main window redraws its marks.
  LimitsDialog(QWidget* mainWindow, session::LogSession& session, QWidget* settingsDialog);
  ~LimitsDialog() override;

  // Stores every limit and closes; a side that is no number ("." for decimals) is refused with a
  // message naming its channel, and nothing is stored.
  void pressOk();

 private:
  struct Row {
    QString channel;
    QLineEdit* low = nullptr;
    QLineEdit* high = nullptr;
    QSpinBox* merge = nullptr;  // rows below which the exceedance list joins stretches
  };
  void unload();

  QPointer<QWidget> m_mainWindow;
  QPointer<session::LogSession> m_session;
  QPointer<QWidget> m_settingsDialog;
  std::vector<Row> m_rows;
  bool m_unloaded = false;
};

}  // namespace dialogs
