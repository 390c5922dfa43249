// Connects the main window's Settings, Filters and About items to their dialogs, and the window to the session's setting changes.
#pragma once

#include "dialogs/settings_propagation.h"

#include <functional>

class QWidget;

namespace dialogs {

// The items are found by their object names (`M_Settings`, `M_Filters`, `M_About`); the dialogs
// tell their changes through the session of `views`, which the main window follows.
void installDialogs(QWidget* mainWindow, views::LogViewController& views, views::GyroPanel* gyro,
                    std::function<void()> applyLanguage);

}  // namespace dialogs
