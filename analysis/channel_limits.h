// Channel limits ("low;high", either side empty) and the stretches of rows outside them.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace logdata {
class LogStore;
class ColumnTable;
}  // namespace logdata

namespace analysis {

class RowTimes;

struct ChannelLimit {
  std::optional<double> low;
  std::optional<double> high;
  bool any() const { return low.has_value() || high.has_value(); }
  // Strictly below the low or above the high limit: a value on a limit is inside.
  bool outside(double v) const { return (low && v < *low) || (high && v > *high); }
  // How far a value lies beyond the nearer limit it crosses (not positive inside); `aboveHigh`
  // tells which side that is.
  double beyond(double v, bool& aboveHigh) const;
  bool operator==(const ChannelLimit&) const = default;
};

// "low;high": each side a number with "." (blanks around allowed) or empty; a side that is no
// number is taken as empty. A text without ";" is a low limit alone.
ChannelLimit parseChannelLimit(QStringView text);
// The stored form: "" without any limit, else "low;high" with the numbers' shortest exact texts.
QString channelLimitText(const ChannelLimit& limit);
// One side in that form: empty without it, else the number's shortest exact text.
QString limitSideText(const std::optional<double>& side);
// A side as the user typed it: empty, or a number with "." (a whole leading-number text);
// false for anything else ("12,5", "abc").
bool readLimitSide(QStringView text, std::optional<double>& out);

// The stored limit of a channel ("Limit_<channel name>").
ChannelLimit readChannelLimit(const QString& channel);
void writeChannelLimit(const QString& channel, const ChannelLimit& limit);

struct ColumnLimit {
  int column = -1;
  ChannelLimit limit;
  bool operator==(const ColumnLimit&) const = default;
};
// The stored limits of the table's present graphable columns, those that have one.
std::vector<ColumnLimit> storedLimits(const logdata::ColumnTable& table, const logdata::LogStore& store);

// Rows first..last (inclusive) that are one stretch outside a limit.
struct Stretch {
  int first = 0;
  int last = 0;
  bool operator==(const Stretch&) const = default;
};

// The stretches of one channel: maximal runs of consecutive rows whose value is outside the
// limit (a row without a value is not outside and ends a run), in row order.
struct ChannelExceedances {
  int column = -1;
  ChannelLimit limit;
  std::vector<Stretch> stretches;
  std::vector<double> peaks;  // each stretch's value furthest beyond the limit (the first such row's)
  // Row `row` is inside one of the stretches.
  bool covers(int row) const;
};

struct Exceedances {
  std::vector<ChannelExceedances> channels;  // in column order
  bool empty() const { return channels.empty(); }
  const ChannelExceedances* ofColumn(int column) const;
  // Start of the first stretch of any channel that starts after `row`; -1 when none.
  int nextStart(int row) const;
  // Start of the last stretch of any channel that starts before `row`; -1 when none.
  int previousStart(int row) const;
};

// Reads every row of the store once (whole fields, value rules as the statistics).
Exceedances findExceedances(const logdata::LogStore& store, const std::vector<ColumnLimit>& limits);

// A channel's stretches within rows first..last: how many touch the range and the time spent
// outside. A stretch lasts from its first row to the row after its last (the value holds until
// the next sample), both cut to the range's rows; rows without a readable Time count nothing.
struct LimitSummary {
  int stretches = 0;
  double secondsOutside = 0;
};
LimitSummary summarizeExceedances(const ChannelExceedances& channel, int first, int last, const RowTimes& times);

}  // namespace analysis
