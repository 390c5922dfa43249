// What a LogStore holds: shared by the store's readers and the loader that fills it.
#pragma once

#include "field_scan.h"
#include "log_loader.h"
#include "log_store.h"

#include <QByteArray>
#include <map>

namespace logdata {

// Content (without line end) of stored line r, given the starts of all lines and the file size.
inline scan::Span storedLine(const char* data, const std::vector<qint64>& starts, int r, bool lfOnly,
                             bool lastLineEnded) {
  const qint64 begin = starts[r];
  qint64 end = starts[r + 1];
  if (static_cast<std::size_t>(r) + 2 < starts.size() || lastLineEnded) {
    --end;  // the line end's last byte
    if (!lfOnly && data[end] == '\n') --end;
  }
  return {data + begin, data + end};
}

struct LogStore::Impl {
  QByteArray bytes;  // the whole file, Latin-1
  // Start of every data line, then the file size: rows + 1 entries.
  std::shared_ptr<const std::vector<qint64>> lineStarts;
  bool lfOnly = false;         // the file holds no CR: lines end at LF
  bool lastLineEnded = false;  // the last data line has a line end
  qint64 headerEnd = 0;        // offset of the first data line
  QByteArray lineEnd = "\r\n";
  StoreLayout layout;
  std::array<std::shared_ptr<const ChannelSeries>, kMaxColumns> series;
  std::shared_ptr<const CoordinateSeries> lon, lat;  // none when the log has no such column
  QString firstLon = QStringLiteral("0");
  QString firstLat = QStringLiteral("0");
  TrackBounds bounds;
  FileStamp stamp;                     // the file at the read
  std::map<int, QByteArray> replaced;  // data lines changed since the load
  bool fileBytes = true;               // rows and columns are those of `bytes` (no line replaced or column added)
  // What the load found, kept so that the same rows rebuilt from memory report the same.
  bool anyRow = false;
  std::array<int, kMaxColumns> maxRow{}, minRow{};  // first row of each series' extremes
  std::vector<LoadWarning> warnings;
  qint64 warningCount = 0;

  int rows() const { return lineStarts ? static_cast<int>(lineStarts->size()) - 1 : 0; }
  // Content of data line r (no line end); r must be a valid row.
  scan::Span line(int r) const;
  // Splits data line r into its first maxFields fields (see scan::splitRawLine).
  bool split(int r, scan::Span* out, int maxFields, bool& hadNul) const;
};

// The loader's way into a store it rebuilds.
struct LogStoreAccess {
  static const std::shared_ptr<const LogStore::Impl>& impl(const LogStore& store) { return store.m_impl; }
};

}  // namespace logdata
