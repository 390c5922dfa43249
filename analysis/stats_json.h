// The statistics of a range as one JSON object, for the batch command line.
#pragma once

#include <QByteArray>
#include <QString>

namespace logdata {
class LogStore;
class ColumnTable;
}  // namespace logdata

namespace analysis {

struct RangeStats;

// Shortest text that reads back to exactly `value`, "." always (std::to_chars); JSON has no
// NaN or infinity, so those are written as null.
QByteArray jsonNumber(double value);
// The text as a quoted JSON string.
QByteArray jsonString(const QString& text);

// {"log": NAME, "first_row": A, "last_row": B, "rows": N, "duration_s": S|null, "distance_m": M,
//  "channels": [{"name", "count", "min", "max", "mean", "first", "last"}, ...]} on one line
// with a line end; min..last left out for a channel without values.
QByteArray statsJson(const RangeStats& stats, const QString& logName);

// Rows firstRow..lastRow (0-based, inclusive, kept inside the log) of the store, every present
// graphable channel of `table` whatever the filter, times from the whole log.
QByteArray statsJson(const logdata::LogStore& store, const logdata::ColumnTable& table, const QString& logName,
                     int firstRow, int lastRow);

}  // namespace analysis
