/*
 * Ties three menu actions of the main window to the functions that open their dialogs, then
 * subscribes the window to setting changes through the session of `views`.
 */
#include "dialog_commands.h"

#include "dialogs/about_window.h"
#include "dialogs/configura_dialog.h"
#include "dialogs/filter_dialog.h"
#include "views/log_view_controller.h"

#include <QAction>
#include <QWidget>

namespace dialogs {

void installDialogs(QWidget* mainWindow, views::LogViewController& views, views::GyroPanel* gyro,
                    std::function<void()> applyLanguage) {
  // An action that is not found is skipped silently. The window is the connection's context, so
  // the connection ends with it.
  auto connectItem = [mainWindow](const char* name, auto command) {
    if (auto* item = mainWindow->findChild<QAction*>(QLatin1String(name)))
      QObject::connect(item, &QAction::triggered, mainWindow, [mainWindow, command] { command(mainWindow); });
  };
  session::LogSession& session = views.session();
  connectItem("M_Settings", [&session](QWidget* w) { openSettings(w, session); });
  connectItem("M_Filters", [&session](QWidget* w) { openFilters(w, session); });
  connectItem("M_About", [](QWidget* w) { showAbout(w); });
  followSettingChanges(session, viewHooks(mainWindow, views, gyro, std::move(applyLanguage)));
}

}  // namespace dialogs
