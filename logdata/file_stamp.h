// What identifies the file a log was read from: its size and modification time at the read.
#pragma once

#include <QString>
#include <QtGlobal>

namespace logdata {

struct FileStamp {
  qint64 size = -1;       // -1: no such file
  qint64 modifiedMs = 0;  // modification time, ms since the epoch (UTC)

  // The stamp the file at `path` has now.
  static FileStamp of(const QString& path);
  bool valid() const { return size >= 0; }
  // The file at `path` is still the one this stamp was taken of (same size and time).
  bool matches(const QString& path) const { return valid() && of(path) == *this; }
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

}  // namespace logdata
