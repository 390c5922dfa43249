// The channel filter dialog `Filtrar`: one check box per channel, stored per column; OK tells the session the filters changed.
#pragma once

#include <QDialog>
#include <QPointer>
#include <array>

class QCheckBox;
class QPushButton;
class QSpacerItem;

namespace session {
class LogSession;
}

namespace dialogs {

class FilterDialog : public QDialog {
  Q_OBJECT
 public:
  // Filters change what `session` shows; `mainWindow` is disabled while the dialog is open.
  FilterDialog(QWidget* mainWindow, session::LogSession& session);

  void pressOk();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<QWidget> m_mainWindow;
  QPointer<session::LogSession> m_session;
  std::array<QCheckBox*, 25> m_channelBoxes{};
  QPushButton* m_okButton = nullptr;
  QSpacerItem* m_okGap = nullptr;  // owned by the layout
  int m_columns = 0;
};

// `M_Filters`: places the dialog by the main window, disables the main window and shows the dialog.
FilterDialog* openFilters(QWidget* mainWindow, session::LogSession& session);

}  // namespace dialogs
