// File > Compare with...: a second log of the Data folder, chosen as File > Open log chooses one.
#pragma once

#include <QString>

namespace session {
class FlightComparison;
}

namespace files {

// "NAME is the open log already: ..." in the current language.
QString sameLogMessage(const QString& name);
// Asks for a log with the open-log chooser and opens it beside the first. A file from outside the
// Data folder is brought in first, as Open log does; the open log itself (or a file that would
// replace it) is refused with a message before anything is copied or read.
void compareWithChosenLog(session::FlightComparison& comparison);
// The same for a file already chosen; false when no comparison opened.
bool compareWithFile(const QString& path, session::FlightComparison& comparison);

}  // namespace files
