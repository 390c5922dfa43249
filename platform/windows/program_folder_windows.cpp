#include "platform/program_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <shlobj.h>
#include <windows.h>

namespace platform {

namespace {

QString knownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  QString folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)))
    folder = QDir::cleanPath(QDir::fromNativeSeparators(QString::fromWCharArray(path)));
  CoTaskMemFree(path);
  return folder;
}

bool isInside(const QString& folder, const QString& parent) {
  return !parent.isEmpty() && (folder.compare(parent, Qt::CaseInsensitive) == 0 ||
                               folder.startsWith(parent + QLatin1Char('/'), Qt::CaseInsensitive));
}

}  // namespace

bool programFolderHoldsData(const QString& executableFolder) {
  if (executableFolder.isEmpty() || !QFileInfo(executableFolder).isDir()) return false;
  // An installed program lives under Program Files, which only an administrator may write; one run
  // as administrator must not start a second Data folder there.
  const QString folder = QDir::cleanPath(QFileInfo(executableFolder).absoluteFilePath());
  for (REFKNOWNFOLDERID id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86, FOLDERID_ProgramFilesX64})
    if (isInside(folder, knownFolder(id))) return false;
  // QFileInfo::isWritable does not read the folder's access list: try it.
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("write-test-XXXXXX")));
  return probe.open();
}

}  // namespace platform
