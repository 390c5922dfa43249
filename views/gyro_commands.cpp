/*
 * Carries out the gyro menu's commands, keeping the check marks, the panel and the stored settings
 * in step. The connections use the panel as their context object, so they end with it and the
 * captured reference is not used afterwards.
 */
#include "gyro_commands.h"

#include "core/settings.h"
#include "core/utilities.h"
#include "views/gyro_panel.h"

namespace views {

void gyroVisibleCommand(const GyroMenu& menu, GyroPanel& panel, bool checked, bool logOpen) {
  if (menu.M_Gyro) menu.M_Gyro->setChecked(checked);
  if (!checked) {
    panel.hide();
    core::writeSetting(core::setting::GyroVisible, core::flagText(false));
    return;
  }
  if (logOpen) {
    // The size is taken from the settings before showing, so the panel appears at the stored step.
    panel.setSizeStep(core::textToInt16(core::readSetting(core::setting::GyroSize)));
    panel.show();
  }
  // Stored without a log too, although the panel is not shown then.
  core::writeSetting(core::setting::GyroVisible, core::flagText(true));
}

void gyroSizeCommand(const GyroMenu& menu, GyroPanel& panel, int n) {
  for (QAction* a : menu.GyroSize)
    if (a) a->setChecked(false);
  if (n >= 0 && n < 3 && menu.GyroSize[n]) menu.GyroSize[n]->setChecked(true);
  core::writeSetting(core::setting::GyroSize, QString::number(n));
  panel.setSizeStep(n);
}

void installGyroCommands(const GyroMenu& menu, GyroPanel& panel, std::function<bool()> logOpen) {
  if (menu.M_Gyro) {
    // The item toggles its own check before `triggered`, so the new state says which branch runs.
    QObject::connect(menu.M_Gyro, &QAction::triggered, &panel, [menu, &panel, logOpen](bool checked) {
      gyroVisibleCommand(menu, panel, checked, logOpen && logOpen());
    });
  }
  for (int n = 0; n < 3; ++n) {
    // Menu items may be null; those are left unconnected.
    if (!menu.GyroSize[n]) continue;
    QObject::connect(menu.GyroSize[n], &QAction::triggered, &panel,
                     [menu, &panel, n] { gyroSizeCommand(menu, panel, n); });
  }
}

}  // namespace views
