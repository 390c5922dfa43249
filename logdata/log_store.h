// The open log in memory: the file's bytes (packed), one offset per line, and numeric columns for drawing.
#pragma once

#include "channel_series.h"
#include "column_table.h"
#include "coordinate_series.h"
#include "file_stamp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <memory>

namespace logdata {

// Bounding box of the non-zero fixes.
struct TrackBounds {
  double minLon = 0, maxLon = 0, minLat = 0, maxLat = 0;
  bool valid = false;  // at least one non-zero longitude and one non-zero latitude
};

// What the store keeps of the column table as it was at load time.
struct StoreLayout {
  int columnCount = 0;                     // present columns
  std::array<int, kMaxColumns> width{};    // field widths
  std::array<bool, kMaxColumns> shown{};   // in the visible row
  std::array<bool, kMaxColumns> series{};  // shown and graphable: has a float series
  int lonColumn = -1, latColumn = -1, gpsHeightColumn = -1;

  static StoreLayout from(const ColumnTable& table);
  friend bool operator==(const StoreLayout&, const StoreLayout&) = default;
};

class LogStore {
 public:
  int rowCount() const;
  const StoreLayout& layout() const;

  // Hidden-row cell of column c in row r, exactly as the list stores it: the field
  // right-aligned in its width (cut to it), without the two separating blanks.
  // Empty outside the present columns or the rows.
  QString field(int column, int row) const;
  // The whole field text (trimmed, never cut): for computations and exports.
  QString fullField(int column, int row) const;
  // Numeric value of the whole field by the leading-number conversion (0 when not a number).
  double number(int column, int row) const;
  // Every whole field of a row from one pass over its line (as fullField gives them, as the
  // store's Latin-1 bytes), for readers that take many fields of each row. The views stay valid
  // while the store lives. Returns the number of fields filled: the present columns.
  int rowFields(int row, std::array<QByteArrayView, kMaxColumns>& out) const;
  // Visible row (columns shown at load) and hidden row (all present columns) as the lists hold them.
  QString visibleRow(int row) const;
  QString hiddenRow(int row) const;
  // Coordinate reader on the row: axis 'X' longitude, 'Y' latitude, 'Z' GPS height, as text,
  // taken from the whole field; "0" when the log has no such column.
  QString coordinate(int row, char axis) const;
  // Decimal degrees of the row's fix (0 when none), from the whole field.
  double longitude(int row) const;
  double latitude(int row) const;
  // The same for every row at once, for readers of a million rows; may be shorter than the rows
  // (empty without the column): a row past its end has no fix.
  const CoordinateSeries& longitudes() const;
  const CoordinateSeries& latitudes() const;

  // Exact bytes of a data line without its line end, and of the file up to the first data
  // line (the header line's end included when it has one).
  QByteArray rawLine(int row) const;
  QByteArray headerBytes() const;
  // The line end of the header line, for writers that add lines ("\r\n" when it has none).
  QByteArray lineEnd() const;
  // The file holds no CR: its lines end at LF.
  bool lfOnly() const;

  // Channel values as floats for drawing (columns shown and graphable at load; empty otherwise).
  const ChannelSeries& series(int column) const;

  QString firstLon() const;  // "0" when none
  QString firstLat() const;
  const TrackBounds& bounds() const;
  // The file as it was when these rows were read from it (invalid for rows read from memory).
  const FileStamp& fileStamp() const;
  // The same rows, now known to match the file of `stamp` (after a rewrite of that file).
  LogStore withFileStamp(const FileStamp& stamp) const;

  // A copy whose data line `row` reads `line` (bytes without line end); the other rows,
  // the layout and the load statistics stay as they are. The original store is unchanged.
  LogStore withReplacedLine(int row, const QByteArray& line) const;
  // A copy that reads one more present column after the last one (the Notes column a first
  // note adds): a line without that field reads it as empty. Rows, series and statistics are
  // shared; rawLine() and headerBytes() still give the bytes as loaded. Unchanged when the
  // table is full.
  LogStore withAddedColumn(int width, bool shown) const;

  // What tells these rows apart from any other store's without keeping them alive: stores that
  // share their rows have owners that compare equal.
  std::weak_ptr<const void> identity() const { return m_impl; }

  struct Impl;
  explicit LogStore(std::shared_ptr<const Impl> impl);
  LogStore();

 private:
  friend struct LogStoreAccess;
  std::shared_ptr<const Impl> m_impl;
};

}  // namespace logdata
