/*
 * Accepts a path only if it names an existing directory that is writable.
 */
#include "platform/program_folder.h"

#include <QFileInfo>

namespace platform {

bool programFolderHoldsData(const QString& executableFolder) {
  const QFileInfo info(executableFolder);
  return !executableFolder.isEmpty() && info.isDir() && info.isWritable();
}

}  // namespace platform
