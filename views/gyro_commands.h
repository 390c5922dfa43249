// The gyro commands `M_Gyro` and `GyroSize`(0..2): visibility and size, written to the settings.
#pragma once

#include <QAction>
#include <array>
#include <functional>

namespace views {

class GyroPanel;

struct GyroMenu {
  QAction* M_Gyro = nullptr;  // checkable
  std::array<QAction*, 3> GyroSize{};
};

// `M_Gyro` click with its new check state: shows the panel (when a log is open) or hides it.
void gyroVisibleCommand(const GyroMenu& menu, GyroPanel& panel, bool checked, bool logOpen);
// `GyroSize`(n) click: checks item n only, stores n and resizes the panel, shown or not.
void gyroSizeCommand(const GyroMenu& menu, GyroPanel& panel, int n);

// Connects the menu items to the commands; logOpen tells whether a log is open.
void installGyroCommands(const GyroMenu& menu, GyroPanel& panel, std::function<bool()> logOpen);

}  // namespace views
