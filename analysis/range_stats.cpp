#include "range_stats.h"

#include "geo_distance.h"
#include "logdata/field_scan.h"
#include "logdata/log_store.h"
#include "logdata/parallel_runs.h"
#include "row_time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace analysis {

namespace {

// Values times 2^-600 add up to the same sum times 2^-600 (a power of two scales exactly), but
// finite even where values near the double limit overflow the plain sum.
constexpr double kSumScale = 0x1p-600;

struct Running {
  qint64 count = 0;
  double minimum = std::numeric_limits<double>::infinity();
  double maximum = -std::numeric_limits<double>::infinity();
  double sum = 0;
  double scaledSum = 0;
  double first = 0;
  double last = 0;

  void add(double v) {
    if (count == 0) first = v;
    last = v;
    ++count;
    sum += v;
    scaledSum += v * kSumScale;
    minimum = std::min(minimum, v);
    maximum = std::max(maximum, v);
  }
  double mean() const {
    const double n = static_cast<double>(count);
    if (std::isfinite(sum)) return sum / n;
    return scaledSum / n / kSumScale;
  }
  void append(const Running& later) {
    if (later.count == 0) return;
    if (count == 0) {
      *this = later;
      return;
    }
    count += later.count;
    sum += later.sum;
    scaledSum += later.scaledSum;
    minimum = std::min(minimum, later.minimum);
    maximum = std::max(maximum, later.maximum);
    last = later.last;
  }
};

// A Time field's seconds of the day as an exact decimal: whole + fraction / 10^digits.
struct ExactTime {
  qint64 whole = 0;
  qint64 fraction = 0;
  int digits = 0;
};

// Reads a field parseLogTime accepts ("HH:MM:SS" with an optional fraction, blanks around).
std::optional<ExactTime> exactTime(QByteArrayView field) {
  const std::optional<LogTimeParts> parts = parseLogTimeParts(field);
  if (!parts) return std::nullopt;
  if (parts->fraction.size() > 9) return std::nullopt;  // more digits than an exact sum can hold
  ExactTime e;
  e.whole = parts->seconds;
  for (char c : parts->fraction) e.fraction = e.fraction * 10 + (c - '0');
  e.digits = int(parts->fraction.size());
  return e;
}

// Last minus first row time. The clock's seconds are large numbers (days since 1970), too coarse
// for a fraction of a second; they give the whole days between the rows, the Time fields the rest,
// so the result is the exact decimal difference, correctly rounded.
std::optional<double> durationBetween(const logdata::LogStore& store, int timeColumn, const RowTimes& times, int first,
                                      int last) {
  if (!times.has(first) || !times.has(last)) return std::nullopt;
  const double clockDifference = times.seconds(last) - times.seconds(first);
  std::array<QByteArrayView, logdata::kMaxColumns> f{};
  std::optional<ExactTime> a, b;
  if (timeColumn >= 0 && timeColumn < store.layout().columnCount) {
    store.rowFields(first, f);
    a = exactTime(f[std::size_t(timeColumn)]);
    store.rowFields(last, f);
    b = exactTime(f[std::size_t(timeColumn)]);
  }
  if (!a || !b) return clockDifference;
  const int digits = std::max(a->digits, b->digits);
  qint64 scale = 1;
  for (int k = 0; k < digits; ++k) scale *= 10;
  auto scaled = [&](const ExactTime& t) {
    qint64 fraction = t.fraction;
    for (int k = t.digits; k < digits; ++k) fraction *= 10;
    return t.whole * scale + fraction;
  };
  const double ofDay = static_cast<double>(scaled(*b) - scaled(*a)) / static_cast<double>(scale);
  const qint64 days = std::llround((clockDifference - ofDay) / 86400.0);
  const qint64 total = (days * 86400) * scale + scaled(*b) - scaled(*a);
  // Exact while the scaled count fits a double's mantissa.
  if (std::llabs(days) > 1000000 || std::llabs(total) > (qint64(1) << 53)) return clockDifference;
  return static_cast<double>(total) / static_cast<double>(scale);
}

struct Block {
  std::vector<Running> channels;
  TrackLength track;
};

}  // namespace

std::vector<int> graphableColumns(const logdata::ColumnTable& table, const logdata::LogStore& store) {
  std::vector<int> columns;
  const int n = std::min(table.presentCount(), store.layout().columnCount);
  for (int c = 0; c < n; ++c)
    if (table[c].graphable > 0) columns.push_back(c);
  return columns;
}

RangeStats rangeStats(const logdata::LogStore& store, const logdata::ColumnTable& table, int firstRow, int lastRow,
                      const RowTimes& times) {
  RangeStats stats;
  stats.firstRow = std::max(firstRow, 0);
  stats.lastRow = std::min(lastRow, store.rowCount() - 1);
  const std::vector<int> columns = graphableColumns(table, store);
  for (int c : columns) {
    ChannelStats s;
    s.column = c;
    s.name = table[c].name;
    stats.channels.push_back(s);
  }
  if (stats.firstRow > stats.lastRow) {
    stats.lastRow = stats.firstRow - 1;
    return stats;
  }
  stats.rows = stats.lastRow - stats.firstRow + 1;
  stats.durationSeconds =
      durationBetween(store, columnNamed(table, QStringLiteral("Time")), times, stats.firstRow, stats.lastRow);

  const std::vector<Block> blocks = logdata::overRowBlocks<Block>(stats.firstRow, stats.lastRow, [&](int from, int to) {
    Block block;
    block.channels.resize(columns.size());
    std::array<QByteArrayView, logdata::kMaxColumns> fields{};
    for (int r = from; r <= to; ++r) {
      store.rowFields(r, fields);
      for (std::size_t k = 0; k < columns.size(); ++k) {
        const QByteArrayView f = fields[std::size_t(columns[k])];
        // The reader trims blanks: an empty view is a field empty or only blanks.
        if (f.isEmpty()) continue;
        const double v = logdata::scan::number({f.data(), f.data() + f.size()});
        if (std::isfinite(v)) block.channels[k].add(v);
      }
      const double lon = store.longitude(r);
      const double lat = store.latitude(r);
      if (isFix(lon, lat)) block.track.add(lat, lon);
    }
    return block;
  });

  std::vector<Running> total(columns.size());
  TrackLength track;
  for (const Block& b : blocks) {
    for (std::size_t k = 0; k < columns.size(); ++k) total[k].append(b.channels[k]);
    track.append(b.track);
  }
  stats.distanceMetres = track.metres();
  for (std::size_t k = 0; k < columns.size(); ++k) {
    ChannelStats& s = stats.channels[k];
    const Running& t = total[k];
    s.count = t.count;
    if (t.count == 0) continue;
    s.minimum = t.minimum;
    s.maximum = t.maximum;
    s.mean = t.mean();
    s.first = t.first;
    s.last = t.last;
  }
  return stats;
}

}  // namespace analysis
