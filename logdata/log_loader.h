// Reads a log file into a LogStore: header search, column table, rows, statistics and track box.
#pragma once

#include "column_table.h"
#include "log_store.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace logdata {

enum class LoadError { None, Missing, Unreadable, NoHeader, Cancelled };

struct LoadWarning {
  enum class Kind {
    NulByte,      // the line holds a NUL byte: the text after it is ignored
    ExtraFields,  // the line has more fields than the header names: the extra ones are ignored
    LongHeader,   // the header names more than 25 channels: the rest are ignored
    CutLastRow,   // the file ends inside its last line (no line end, fewer fields than the header): left out
  };
  Kind kind = Kind::NulByte;
  qint64 line = 0;  // 1-based line number in the file
  // The warning for the user, in the interface language.
  QString text() const;
};

struct LoadOptions {
  int threads = 1;  // rows parsed in parallel on this many threads; 0: one per core
  // Called now and then with 0..100 while rows are read; returning false cancels the load.
  std::function<bool(int percent)> progress;
  // The stored colours and filters the column table is built under (the caller reads them).
  core::ColumnSettings columns;
};

struct LoadResult {
  bool ok = false;
  LoadError error = LoadError::None;
  QString errorText;  // for the user, naming the file; empty when ok
  int rowCount = 0;
  std::vector<LoadWarning> warnings;  // the first kMaxWarnings, in file order
  qint64 warningCount = 0;            // all of them
  LogStore store;                     // empty unless ok

  static constexpr int kMaxWarnings = 100;
};

// The whole file at `path`, for readers that scan a log once without opening it: Missing when
// there is no such file, Unreadable (with the system's reason) when it cannot be read, else its
// bytes (those it grew by during the read too).
struct LogBytes {
  LoadError error = LoadError::None;
  QString reason;  // the system's words for an Unreadable file
  QByteArray bytes;
};
LogBytes readLogBytes(const QString& path);

// Reads the log at `path`. On success the table is rebuilt from the header and holds the
// minimum and maximum of every shown graphable column; on failure it is left as it was.
LoadResult loadLog(const QString& path, ColumnTable& table, const LoadOptions& options = {});
// The same on bytes already in memory; `fileName` names the file in messages.
LoadResult loadLogBytes(const QByteArray& bytes, ColumnTable& table, const QString& fileName,
                        const LoadOptions& options = {});
// Whether the file at `path` opens as a log: ok, or the refusal loadLog gives (no such file,
// unreadable, no header), read from as few of its bytes as settle it and without its rows.
LoadResult checkLog(const QString& path);
// Reads the log at `path` again, with the same result as loadLog, where `previous` holds the
// rows last read from that path. When the file is still the one of `previous` (same size and
// modification time) and its rows are unchanged, they are rebuilt from the bytes in memory
// without reading the file; otherwise `previous` is let go before the file is read. Either way
// two copies of the rows are never held, provided the caller keeps no other copy of `previous`.
LoadResult reloadLog(const QString& path, LogStore previous, ColumnTable& table, const LoadOptions& options = {});

}  // namespace logdata
