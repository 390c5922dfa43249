// What a LogStore holds: shared by the store's readers and the loader that fills it.
#pragma once

#include "field_scan.h"
#include "log_loader.h"
#include "log_store.h"
#include "packed_bytes.h"

#include <QByteArray>
#include <map>

namespace logdata {

// Content (without line end) of stored line r, and how far past it a reader may load.
struct StoredLine {
  scan::Span text;
  const char* readableEnd = nullptr;
};

// Whether stored line r has a line end, given the starts of all lines and the file size.
inline bool lineEnded(const std::vector<qint64>& starts, int r, bool lastLineEnded) {
  return static_cast<std::size_t>(r) + 2 < starts.size() || lastLineEnded;
}

// The content of a line of n bytes at `data`, line end included when it has one.
inline StoredLine lineContent(const char* data, qint64 n, const char* readableEnd, bool ended, bool lfOnly) {
  if (ended) {
    --n;  // the line end's last byte
    if (!lfOnly && n > 0 && data[n] == '\n') --n;
  }
  return {{data, data + n}, readableEnd};
}

// Stored line r of the packed bytes. The view follows the rules of PackedBytes::view: valid
// while this thread reads at most one other.
inline StoredLine storedLine(const PackedBytes& bytes, const std::vector<qint64>& starts, int r, bool lfOnly,
                             bool lastLineEnded) {
  const qint64 begin = starts[r];
  const qint64 end = starts[r + 1];
  const PackedBytes::View v = bytes.view(begin, end);
  return lineContent(v.data, end - begin, v.readableEnd, lineEnded(starts, r, lastLineEnded), lfOnly);
}

struct LogStore::Impl {
  std::shared_ptr<const PackedBytes> bytes = std::make_shared<PackedBytes>();  // the whole file, Latin-1
  QByteArray header;  // the file's bytes up to the first data line
  // Start of every data line, then the file size: rows + 1 entries.
  std::shared_ptr<const std::vector<qint64>> lineStarts;
  bool lfOnly = false;         // the file holds no CR: lines end at LF
  bool lastLineEnded = false;  // the last data line has a line end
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
