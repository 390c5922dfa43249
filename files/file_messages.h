// The messages of the log file commands when a name is refused or a file operation fails, in four languages.
#pragma once

#include <QString>

namespace files {

// Why a typed name cannot become a log file name.
enum class NameProblem { None, Empty, Separator, DotDot, Control, Reserved, DeviceName, TooLong };

QString badNameMessage(const QString& name, NameProblem problem);
QString copyFailedMessage(const QString& source, const QString& target, const QString& reason);
QString deleteFailedMessage(const QString& file, const QString& reason);
QString renameFailedMessage(const QString& from, const QString& to, const QString& reason);
QString missingFileMessage(const QString& file);
QString noteFailedMessage(const QString& file, const QString& reason);
QString saveFailedMessage(const QString& file, const QString& reason);
QString saveOntoOpenLogMessage(const QString& name);
// Reasons of a note that cannot be stored, for noteFailedMessage.
QString noHeaderReason();
QString rowMissingReason(int row);
QString noRoomForNotesReason();

}  // namespace files
