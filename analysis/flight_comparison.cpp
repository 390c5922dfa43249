/*
 * Compares two logs in stages: a pair of alignment rows gives one clock offset, the offset turns a
 * row range of the first log into a range of the second, and the statistics of both ranges are
 * subtracted, second minus first. compareFlights takes its ranges as given, so alignedRanges has
 * to succeed before it is called. The JSON writer at the end only formats the result and computes
 * no figures of its own.
 */
#include "analysis/flight_comparison.h"

#include "analysis/stats_json.h"

#include <algorithm>

namespace analysis {

int alignmentRow(AlignBy by, const FlightView& flight, int picked, double rpmThreshold) {
  switch (by) {
    case AlignBy::FirstRow: return firstTimedRow(flight.times);
    case AlignBy::EngineStart: return engineStartRow(flight.store, flight.table, flight.times, rpmThreshold);
    case AlignBy::PickedRows: return flight.clock.has(picked) ? picked : -1;
  }
  return -1;
}

std::optional<double> alignmentOffset(AlignBy by, const FlightView& first, const FlightView& second, int firstPicked,
                                      int secondPicked, double rpmThreshold) {
  // A flight without an alignment row passes -1 on from alignmentRow, and offsetBetween answers
  // that with nullopt.
  return offsetBetween(first.clock, alignmentRow(by, first, firstPicked, rpmThreshold), second.clock,
                       alignmentRow(by, second, secondPicked, rpmThreshold));
}

std::optional<AlignedRanges> alignedRanges(const FlightClock& first, int firstFrom, int firstTo,
                                           const FlightClock& second, double offsetSeconds) {
  // Rows -5..1000 of a 200-row log become 0..199. These bounds go into the result, not the timed
  // ones found below, so rows without a time at either end still count in the first range's
  // statistics.
  const int from = std::max(firstFrom, 0);
  const int to = std::min(firstTo, first.rows() - 1);
  int timedFrom = from;
  while (timedFrom <= to && !first.has(timedFrom)) ++timedFrom;
  // With no timed row in the range, timedFrom is already to + 1 and this loop does not start;
  // otherwise it stops at timedFrom at the latest.
  int timedTo = to;
  while (timedTo >= timedFrom && !first.has(timedTo)) --timedTo;
  if (timedFrom > to || second.places() == 0) return std::nullopt;
  // Where the clock stepped back the range's last row may come earlier in time than its first.
  const double start = std::min(first.time(timedFrom), first.time(timedTo)) + offsetSeconds;
  const double end = std::max(first.time(timedFrom), first.time(timedTo)) + offsetSeconds;
  // alignedRow finds the nearest row however far away it is, so a range past the end would
  // collapse onto the second log's last row. With a second flight timed 1000 to 1600, a moved
  // range of 1700 to 1800 is refused, while 1500 to 1800 is kept and ends at the last timed row.
  if (end < second.timeAt(0) || start > second.timeAt(second.places() - 1)) return std::nullopt;
  const int a = alignedRow(first, timedFrom, second, offsetSeconds);
  const int b = alignedRow(first, timedTo, second, offsetSeconds);
  // After a clock step the range's first row can match a later row of the second log than its last
  // row does, hence the sorting.
  return AlignedRanges{from, to, std::min(a, b), std::max(a, b), offsetSeconds};
}

namespace {

// Keeps "no value on one side" apart from a true difference of 0.
std::optional<double> difference(bool bothHaveValues, double first, double second) {
  if (!bothHaveValues) return std::nullopt;
  return second - first;
}

}  // namespace

ComparisonStats compareFlights(const FlightView& first, const FlightView& second, const AlignedRanges& ranges) {
  ComparisonStats c;
  c.ranges = ranges;
  c.first = rangeStats(first.store, first.table, ranges.firstFrom, ranges.firstTo, first.times);
  c.second = rangeStats(second.store, second.table, ranges.secondFrom, ranges.secondTo, second.times);
  c.rows = c.second.rows - c.first.rows;
  if (c.first.durationSeconds && c.second.durationSeconds)
    c.durationSeconds = *c.second.durationSeconds - *c.first.durationSeconds;
  c.distanceMetres = c.second.distanceMetres - c.first.distanceMetres;

  // Marks the second's channels that already have a partner. With RPM, EGT, RPM on both sides,
  // place 0 pairs with 0, and place 2 skips the used 0 and pairs with 2.
  std::vector<bool> matched(c.second.channels.size(), false);
  for (std::size_t place = 0; place < c.first.channels.size(); ++place) {
    const ChannelStats& a = c.first.channels[place];
    std::size_t k = 0;
    while (k < c.second.channels.size() && (matched[k] || c.second.channels[k].name != a.name)) ++k;
    if (k == c.second.channels.size()) continue;
    matched[k] = true;
    const ChannelStats& b = c.second.channels[k];
    // Only the figures depend on both sides having values; the count difference is recorded either
    // way.
    const bool values = a.count > 0 && b.count > 0;
    c.channels.push_back({a.name, place, k, b.count - a.count, difference(values, a.minimum, b.minimum),
                          difference(values, a.maximum, b.maximum), difference(values, a.mean, b.mean),
                          difference(values, a.first, b.first), difference(values, a.last, b.last)});
  }
  return c;
}

namespace {

// statsJson's object without its line end.
QByteArray statsObject(const RangeStats& stats, const QString& name) {
  // The object is embedded in a larger one that has to stay on a single line.
  QByteArray object = statsJson(stats, name);
  if (object.endsWith('\n')) object.chop(1);
  return object;
}

QByteArray optionalNumber(const std::optional<double>& value) {
  return value ? jsonNumber(*value) : QByteArrayLiteral("null");
}

}  // namespace

QByteArray comparisonJson(const ComparisonStats& stats, const QString& firstName, const QString& secondName) {
  QByteArray out;
  out += "{\"first\": " + statsObject(stats.first, firstName);
  out += ", \"second\": " + statsObject(stats.second, secondName);
  out += ", \"difference\": {\"rows\": " + QByteArray::number(stats.rows);
  out += ", \"duration_s\": " + optionalNumber(stats.durationSeconds);
  out += ", \"distance_m\": " + jsonNumber(stats.distanceMetres);
  out += ", \"channels\": [";
  for (std::size_t k = 0; k < stats.channels.size(); ++k) {
    const ChannelDifference& d = stats.channels[k];
    if (k > 0) out += ", ";
    out += "{\"name\": " + jsonString(d.name) + ", \"count\": " + QByteArray::number(d.count);
    // compareFlights sets all five figures or none, so this one test covers every dereference
    // below.
    if (d.minimum) {
      out += ", \"min\": " + jsonNumber(*d.minimum);
      out += ", \"max\": " + jsonNumber(*d.maximum);
      out += ", \"mean\": " + jsonNumber(*d.mean);
      out += ", \"first\": " + jsonNumber(*d.first);
      out += ", \"last\": " + jsonNumber(*d.last);
    }
    out += '}';
  }
  out += "]}, \"offset_s\": " + jsonNumber(stats.ranges.offsetSeconds) + "}\n";
  return out;
}

}  // namespace analysis
