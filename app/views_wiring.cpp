// Creates the views of the open log in the main window and gives the window's accessors to them.
#include "app/main_window.h"
#include "views/gyro_panel.h"
#include "views/log_view_controller.h"
#include "session/log_session.h"
#include "views/window_mode.h"

namespace app {

void MainWindow::installViews() {
  views::ViewMenus menus;
  for (int i = 0; i < 3; ++i) {
    menus.viewSel[std::size_t(i)] = m_menus.M_ViewSel[std::size_t(i)];
    menus.print[std::size_t(i)] = m_menus.M_QPrint[std::size_t(i)];
  }
  menus.win = m_menus.M_Win;
  menus.ocult = m_menus.ocult;
  menus.pintaPunt = m_menus.PintaPunt;
  menus.view = m_menus.M_View;
  m_views = new views::LogViewController(m_surface, menus, *m_session);
  // The gyro floats over the views.
  if (m_gyro) m_gyro->raise();
}

const logdata::LogStore& MainWindow::logStore() const { return m_views->store(); }

views::LogList* MainWindow::logList() const { return m_views->list(); }

bool MainWindow::windowModeOn() const { return m_views->windowMode()->isOn(); }

views::RowSpan MainWindow::windowSelection() const { return m_views->windowMode()->selectionRows(); }

views::RowSpan MainWindow::zoomRange() const { return m_session->zoomRange(); }

}  // namespace app
