// Connects the main window's Settings, Filters and About items to their dialogs, and its signal label to the handler.
#pragma once

#include "dialogs/settings_propagation.h"

#include <functional>

class QWidget;

namespace dialogs {

// The items are found by their object names (`M_Settings`, `M_Filters`, `M_About`). Returns the
// hooks the main window hands to handleRemot for each change of `Remot`.
RemotHooks installDialogs(QWidget* mainWindow, views::LogViewController& views, views::GyroPanel* gyro,
                          std::function<void()> applyLanguage);

}  // namespace dialogs
