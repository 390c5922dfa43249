// Reading a stretch of an open file whole.
#pragma once

#include <QFile>

namespace logdata {

// Reads up to n bytes at `offset` into `into`: the count read (short at the file's end), or -1 on
// a read error.
inline qint64 readAt(QFile& file, qint64 offset, char* into, qint64 n) {
  if (!file.seek(offset)) return 0;
  qint64 done = 0;
  while (done < n) {
    const qint64 got = file.read(into + done, n - done);
    if (got < 0) return -1;
    if (got == 0) break;
    done += got;
  }
  return done;
}

}  // namespace logdata
