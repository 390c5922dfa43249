#include "app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace core {

QString programFolder() {
  const QByteArray home = qgetenv("AVELOR_HOME");
  if (!home.isEmpty()) return QDir::cleanPath(QString::fromLocal8Bit(home));
  static const QString folder = [] {
    const QString exeDir = QCoreApplication::applicationDirPath();
    QFileInfo info(exeDir);
    if (!exeDir.isEmpty() && info.isDir() && info.isWritable()) return QDir::cleanPath(exeDir);
    // A system-wide install cannot hold the logs: keep them per user.
    QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(perUser);
    return QDir::cleanPath(perUser);
  }();
  return folder;
}

QString dataFolder() { return QDir(programFolder()).filePath(QStringLiteral("Data")); }

QString logFilePath(const QString& logName) {
  return QDir(dataFolder()).filePath(logName + QStringLiteral(".txt"));
}

}  // namespace core
