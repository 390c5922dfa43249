// What the program sets up before the main window exists.
#pragma once

#include <QString>

class QCoreApplication;

namespace app {

// Names the application, installs the Qt services and the settings store, loads Qt's
// translations for the stored language.
void prepareApplication(QCoreApplication& application);

// The command line carried out: the window (with the log it names), a batch run, or --help and
// --version; returns the exit status. The window needs a QApplication.
int runProgram(QCoreApplication& application);

// The sample log an installed program ships: <prefix>/share/avelor-viewer beside <prefix>/bin.
QString shippedSamplePath();
// Copies `sample` (when it exists) into a Data folder that does not exist yet or holds nothing:
// the first start shows it. False when nothing was copied.
bool installSampleIntoEmptyData(const QString& sample);

// Loads the toolkit's own translations (standard buttons) for a language number 1..4.
void loadToolkitTranslations(int language);

}  // namespace app
