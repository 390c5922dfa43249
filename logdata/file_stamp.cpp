/*
 * Stamps a file with its size and modification time; a missing path or a directory gets the
 * default, invalid stamp.
 */
#include "file_stamp.h"

#include <QDateTime>
#include <QFileInfo>

namespace logdata {

FileStamp FileStamp::of(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile()) return {};
  return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

}  // namespace logdata
