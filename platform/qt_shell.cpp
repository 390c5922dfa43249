#include "qt_shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

bool QtShell::open(const QString& pathOrUrl, QString* error) {
  const bool isLink = pathOrUrl.startsWith(QLatin1String("http://")) || pathOrUrl.startsWith(QLatin1String("https://"));
  QUrl url = isLink ? QUrl(pathOrUrl) : QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
  if (!isLink && !QFileInfo::exists(pathOrUrl)) {
    if (error) *error = QStringLiteral("%1: the file does not exist").arg(pathOrUrl);
    return false;
  }
  if (QDesktopServices::openUrl(url)) return true;
  if (error) *error = QStringLiteral("No program is set up to open %1").arg(pathOrUrl);
  return false;
}

}  // namespace platform
