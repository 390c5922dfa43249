/*
 * Puts the rows of two logs on one time line, so that a row of one can be matched with a row of
 * the other. FlightClock spreads the rows that share a time stamp and keeps the timed rows sorted
 * as places, which lets a nearest-time lookup be a binary search. An offset is the second log's
 * time minus the first's: offsetBetween takes it from two matching rows, alignedRow applies it and
 * nudgedOffset moves it by whole places. An untimed row is NaN inside the clock.
 */
#include "analysis/flight_alignment.h"

#include "logdata/field_scan.h"
#include "logdata/log_store.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace analysis {

namespace {
constexpr double kNoTime = std::numeric_limits<double>::quiet_NaN();
}

FlightClock::FlightClock(const RowTimes& times) : m_time(std::size_t(times.size()), kNoTime) {
  m_byTime.reserve(std::size_t(times.size()));
  for (int row = 0; row < times.size(); ++row)
    if (times.has(row)) m_byTime.push_back(row);
  // Already in order unless the clock stepped back; the stable sort keeps rows of one stamp in row order.
  const auto byStamp = [&times](int a, int b) { return times.seconds(a) < times.seconds(b); };
  if (!std::is_sorted(m_byTime.begin(), m_byTime.end(), byStamp))
    std::stable_sort(m_byTime.begin(), m_byTime.end(), byStamp);

  m_timeByPlace.resize(m_byTime.size());
  // Four rows stamped 10 before a row stamped 11 get 10, 10.25, 10.5 and 10.75. The times stay in
  // order from place to place, as nearestPlace needs.
  for (std::size_t start = 0; start < m_byTime.size();) {
    const double stamp = times.seconds(m_byTime[start]);
    std::size_t end = start + 1;
    while (end < m_byTime.size() && times.seconds(m_byTime[end]) == stamp) ++end;
    // One second at most, so a pause of 30 s before the next stamp does not pull the rows apart;
    // the last group has no next stamp and takes the full second.
    const double span = end < m_byTime.size() ? std::min(1.0, times.seconds(m_byTime[end]) - stamp) : 1.0;
    const double step = span / double(end - start);
    for (std::size_t place = start; place < end; ++place) {
      m_timeByPlace[place] = stamp + step * double(place - start);
      m_time[std::size_t(m_byTime[place])] = m_timeByPlace[place];
    }
    start = end;
  }
}

// A row outside the log gives NaN like an untimed one, so has() answers false for both.
double FlightClock::time(int row) const {
  return row >= 0 && std::size_t(row) < m_time.size() ? m_time[std::size_t(row)] : kNoTime;
}

bool FlightClock::has(int row) const { return !std::isnan(time(row)); }

int FlightClock::nearestPlace(double seconds) const {
  if (m_timeByPlace.empty() || std::isnan(seconds)) return -1;
  const auto after = std::lower_bound(m_timeByPlace.begin(), m_timeByPlace.end(), seconds);
  if (after == m_timeByPlace.begin()) return 0;
  if (after == m_timeByPlace.end()) return places() - 1;
  const int place = static_cast<int>(after - m_timeByPlace.begin());
  // On a tie the earlier place wins: between 10.0 and 10.5, a time of 10.25 gives the place of
  // 10.0.
  return (seconds - m_timeByPlace[std::size_t(place) - 1] <= *after - seconds) ? place - 1 : place;
}

int FlightClock::nearestRow(double seconds) const {
  const int place = nearestPlace(seconds);
  return place < 0 ? -1 : rowAt(place);
}

// First in file order, which is not the earliest time when the clock stepped back later.
int firstTimedRow(const RowTimes& times) {
  for (int row = 0; row < times.size(); ++row)
    if (times.has(row)) return row;
  return -1;
}

int engineStartRow(const logdata::LogStore& store, const logdata::ColumnTable& table, const RowTimes& times,
                   double rpmThreshold) {
  const int rpm = columnNamed(table, QStringLiteral("RPM"));
  if (rpm < 0) return -1;
  const int rows = std::min(store.rowCount(), times.size());
  std::array<QByteArrayView, logdata::kMaxColumns> fields{};
  for (int row = 0; row < rows; ++row) {
    // The negated comparison also skips NaN. Only rows that pass this quick test have their fields
    // split.
    if (!times.has(row) || !(store.number(rpm, row) >= rpmThreshold)) continue;
    // As the logbook reads RPM: a blank field or one beyond the double range is no reading (the
    // quick value above reads both as a number), so a low threshold does not start at a blank.
    store.rowFields(row, fields);
    const QByteArrayView field = fields[std::size_t(rpm)];
    if (!field.isEmpty() && std::isfinite(logdata::scan::number({field.data(), field.data() + field.size()})))
      return row;
  }
  return -1;
}

std::optional<double> offsetBetween(const FlightClock& first, int firstRow, const FlightClock& second, int secondRow) {
  if (!first.has(firstRow) || !second.has(secondRow)) return std::nullopt;
  // Rows at 100 s and 160 s give 60, so alignedRow looks for 260 s in the second log for a row at
  // 200 s in the first.
  return second.time(secondRow) - first.time(firstRow);
}

int alignedRow(const FlightClock& first, int firstRow, const FlightClock& second, double offsetSeconds) {
  if (!first.has(firstRow)) return -1;
  // Takes the nearest row however far off it is: a time past the second log's end gives its last
  // place.
  return second.nearestRow(first.time(firstRow) + offsetSeconds);
}

double nudgedOffset(const FlightClock& first, int firstRow, const FlightClock& second, double offsetSeconds, int rows) {
  if (!first.has(firstRow)) return offsetSeconds;
  const double at = first.time(firstRow);
  const int place = second.nearestPlace(at + offsetSeconds);
  if (place < 0) return offsetSeconds;
  // Steps in time order, not in row numbers, and stops at the first or last place.
  const int moved = std::clamp(place + rows, 0, second.places() - 1);
  // Taken anew from the place reached, so the row lands exactly on it: with the row at 100, an
  // offset of 60 and places at 160 and 160.5, one step gives 60.5.
  return second.timeAt(moved) - at;
}

}  // namespace analysis
