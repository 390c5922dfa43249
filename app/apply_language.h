// Puts the catalog texts of the current language into the main window's menus and buttons.
#pragma once

class QWidget;

namespace app {

// Controls are found by object name; one that does not exist (yet) is skipped.
void applyLanguage(QWidget* mainWindow);

}  // namespace app
