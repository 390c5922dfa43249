// Statistics of a range of rows: per graphable channel count, min, max, mean, first and last;
// the range's rows, duration and distance flown.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace logdata {
class LogStore;
class ColumnTable;
}  // namespace logdata

namespace analysis {

class RowTimes;

struct ChannelStats {
  int column = -1;
  QString name;
  qint64 count = 0;  // rows with a value; the figures below mean nothing when 0
  double minimum = 0;
  double maximum = 0;
  double mean = 0;
  double first = 0;  // value of the first row with a value
  double last = 0;   // value of the last row with a value
};

struct RangeStats {
  int firstRow = 0;
  int lastRow = -1;
  int rows = 0;                           // lastRow - firstRow + 1, 0 for an empty range
  std::optional<double> durationSeconds;  // time of the last row minus time of the first row
  double distanceMetres = 0;
  std::vector<ChannelStats> channels;  // every present graphable column, in column order
};

// Present graphable columns of the table that the store holds, in column order, whatever the
// filter says.
std::vector<int> graphableColumns(const logdata::ColumnTable& table, const logdata::LogStore& store);

// Statistics of rows firstRow..lastRow (kept inside the store's rows). A field empty or only
// blanks has no value, nor one whose number lies beyond the double range ("1e309"); any other
// field's value is the leading-number reading of the whole field. Duration from `times` (computed over the whole log, so the midnight rule sees the rows
// before the range); null when either end row has no readable Time. Distance: haversine sum
// between consecutive rows of the range that have a fix, rows without one skipped.
RangeStats rangeStats(const logdata::LogStore& store, const logdata::ColumnTable& table, int firstRow, int lastRow,
                      const RowTimes& times);

}  // namespace analysis
