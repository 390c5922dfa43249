/*
 * Works out the program folder and builds the log paths from it. AVELOR_HOME is read afresh on
 * each call, while the fallback folder is chosen once and kept for the process.
 */
#include "app_paths.h"

#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace core {

QString programFolder() {
  const QString home = qEnvironmentVariable("AVELOR_HOME");
  if (!home.isEmpty()) return QDir::cleanPath(home);
  // The executable's folder is known only once the application object exists, so the first call
  // without AVELOR_HOME must come after that.
  static const QString folder = [] {
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (platform::programFolderHoldsData(exeDir)) return QDir::cleanPath(exeDir);
    // A system-wide install cannot hold the logs: keep them per user.
    QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(perUser);
    return QDir::cleanPath(perUser);
  }();
  return folder;
}

QString dataFolder() { return QDir(programFolder()).filePath(QStringLiteral("Data")); }

QString logFilePath(const QString& logName) { return QDir(dataFolder()).filePath(logName + QStringLiteral(".txt")); }

}  // namespace core
