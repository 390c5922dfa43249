// Where the program's files live: the program folder and its Data folder of logs.
#pragma once

#include <QString>

namespace core {

// AVELOR_HOME when set; else the executable's folder when it can hold the logs (platform rule); else the
// per-user data folder.
QString programFolder();
// <program folder>/Data
QString dataFolder();
// <Data>/<name>.txt
QString logFilePath(const QString& logName);

}  // namespace core
