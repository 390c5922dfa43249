#include "dialog_commands.h"

#include "dialogs/about_window.h"
#include "dialogs/configura_dialog.h"
#include "dialogs/filter_dialog.h"

#include <QAction>
#include <QWidget>

namespace dialogs {

RemotHooks installDialogs(QWidget* mainWindow, views::LogViewController& views, views::GyroPanel* gyro,
                          std::function<void()> applyLanguage) {
  auto connectItem = [mainWindow](const char* name, auto command) {
    if (auto* item = mainWindow->findChild<QAction*>(QLatin1String(name)))
      QObject::connect(item, &QAction::triggered, mainWindow, [mainWindow, command] { command(mainWindow); });
  };
  connectItem("M_Settings", [](QWidget* w) { openSettings(w); });
  connectItem("M_Filters", [](QWidget* w) { openFilters(w); });
  connectItem("M_About", [](QWidget* w) { showAbout(w); });
  return viewHooks(mainWindow, views, gyro, std::move(applyLanguage));
}

}  // namespace dialogs
