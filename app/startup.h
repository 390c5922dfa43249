// What the program sets up before the main window exists.
#pragma once

class QApplication;

namespace app {

// Names the application, installs the Qt services and the settings store, loads Qt's
// translations for the stored language.
void prepareApplication(QApplication& application);

// Loads the toolkit's own translations (standard buttons) for a language number 1..4.
void loadToolkitTranslations(int language);

}  // namespace app
