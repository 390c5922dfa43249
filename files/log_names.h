// Checks a typed name before it becomes a log file in the Data folder.
#pragma once

#include "files/file_messages.h"

#include <QString>

namespace files {

// What is wrong with a (trimmed) name as the base name of <Data>/<name>.txt. Names stay
// portable: the characters and device names that Windows refuses are refused everywhere.
NameProblem logNameProblem(const QString& name);

}  // namespace files
