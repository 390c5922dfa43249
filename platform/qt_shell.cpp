/*
 * Sorts its argument into web link or local path, then hands the resulting URL to the desktop.
 */
#include "qt_shell.h"

#include "core/catalog.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

bool QtShell::open(const QString& pathOrUrl, QString* error) {
  // Anything without one of these two prefixes is taken as a file path.
  const bool isLink = pathOrUrl.startsWith(QLatin1String("http://")) || pathOrUrl.startsWith(QLatin1String("https://"));
  QUrl url = isLink ? QUrl(pathOrUrl) : QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
  // Checked before the desktop is asked, so that a missing file gets its own reason instead of the
  // one about no program.
  if (!isLink && !QFileInfo::exists(pathOrUrl)) {
    if (error)
      *error = core::translated(
          {"el archivo no existe", "el fitxer no existeix", "the file does not exist", "le fichier n'existe pas"});
    return false;
  }
  if (QDesktopServices::openUrl(url)) return true;
  if (error)
    *error = core::translated({"ningún programa está configurado para abrirlo",
                               "cap programa no està configurat per obrir-lo", "no program is set up to open it",
                               "aucun programme n'est configuré pour l'ouvrir"});
  return false;
}

}  // namespace platform
