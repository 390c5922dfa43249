// Two flights lined up in time: the second's rows that match a range of the first, the statistics
// of both ranges and their difference (second minus first), as figures and as one JSON object.
#pragma once

#include "analysis/flight_alignment.h"
#include "analysis/range_stats.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace analysis {

// One flight as a comparison reads it; `clock` is built from `times`, both of `store`.
struct FlightView {
  const logdata::LogStore& store;
  const logdata::ColumnTable& table;
  const RowTimes& times;
  const FlightClock& clock;
};

// The row each flight is lined up at: the first timed row, the engine start (RPM at or above
// `rpmThreshold`), or `picked` when it has a readable time; -1 when the flight has none such.
int alignmentRow(AlignBy by, const FlightView& flight, int picked, double rpmThreshold);

// Seconds from the first flight's clock to the second's (see offsetBetween) that line the two
// alignment rows up; nullopt when either flight has no alignment row.
std::optional<double> alignmentOffset(AlignBy by, const FlightView& first, const FlightView& second, int firstPicked,
                                      int secondPicked, double rpmThreshold);

// A range of the first flight and the rows of the second lined up with it.
struct AlignedRanges {
  int firstFrom = 0, firstTo = -1;    // as asked, inclusive
  int secondFrom = 0, secondTo = -1;  // the second's rows nearest in time to the first range's ends
  double offsetSeconds = 0;
};

// The second range: the rows of the second lined up with the first and last timed rows of
// firstFrom..firstTo (kept inside the first log), in row order. nullopt when nothing lines up:
// the range has no timed row, the second log none, or the range's times moved by the offset lie
// wholly before or after the second flight's.
std::optional<AlignedRanges> alignedRanges(const FlightClock& first, int firstFrom, int firstTo,
                                           const FlightClock& second, double offsetSeconds);

// The difference of one channel present in both flights: second minus first. The figures are
// none when either side has no value in its range.
struct ChannelDifference {
  QString name;
  std::size_t firstChannel = 0, secondChannel = 0;  // the channel's place in each side's channels
  qint64 count = 0;
  std::optional<double> minimum, maximum, mean, first, last;
};

struct ComparisonStats {
  RangeStats first, second;  // exactly the statistics of each log over its range
  AlignedRanges ranges;
  // Second minus first. Channels are matched by name (a repeated name with its namesake of the
  // same rank), in the first flight's order; a channel in one flight only has no difference.
  int rows = 0;
  std::optional<double> durationSeconds;  // none when either duration is unknown
  double distanceMetres = 0;
  std::vector<ChannelDifference> channels;
};

// The statistics of both ranges and their difference.
ComparisonStats compareFlights(const FlightView& first, const FlightView& second, const AlignedRanges& ranges);

// {"first": F, "second": S, "difference": {"rows", "duration_s", "distance_m", "channels": [{"name",
//  "count", "min", "max", "mean", "first", "last"}, ...]}, "offset_s": O} on one line with a line
// end. F and S are the objects statsJson writes for each log over its range; in "difference" a
// channel's min..last are left out when either side has no value, duration_s is null when
// either duration is unknown.
QByteArray comparisonJson(const ComparisonStats& stats, const QString& firstName, const QString& secondName);

}  // namespace analysis
