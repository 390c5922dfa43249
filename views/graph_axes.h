// Where the graph's time and value ticks go and what they read: round steps whatever the zoom.
#pragma once

#include "session/graph_style.h"

#include <QString>
#include <memory>
#include <vector>

namespace analysis {
class RowTimes;
}
namespace logdata {
class LogStore;
}

namespace views {

struct GraphRange;

// A tick of the time axis: at the first row of the range whose time reaches a round step.
struct TimeTick {
  int row = 0;
  double seconds = 0;  // the round time on the log's clock
  QString text;
};

// The round time step (seconds) for ticks about `pixelsPerTick` apart when `secondsPerPixel` of
// log time cover one pixel.
double roundTimeStep(double secondsPerPixel, double pixelsPerTick);

// Each row's seconds on the log's clock, NaN without a readable time: what the time axis reads,
// in a plain array its scans run through.
struct RowSeconds {
  std::vector<double> seconds;
  // The clock counts from the log's dates; without any, its days are no dates to show.
  bool dated = false;
};
std::shared_ptr<const RowSeconds> rowSecondsOf(const analysis::RowTimes& times);

// Ticks of the range's rows on a plot `plotWidth` pixels wide, at least `minimumGap` pixels apart.
// Clock ticks read the time of day ("10:30", "10:30:15"), and on a dated clock the first tick of
// a day other than the last tick's (or the range's first row's) reads its date ("20/12/26");
// elapsed ticks read the time since the log's first timed row ("2:30", "1:02:30"). Stretches
// where the clock stops or jumps more than a gap do not count towards the step, so a pause
// between flights does not thin the ticks out.
std::vector<TimeTick> timeTicks(const RowSeconds& times, const GraphRange& range, double plotWidth,
                                session::TimeAxis axis, double minimumGap = 60);

// A tick text for `seconds` when ticks are `step` apart.
QString timeTickText(double seconds, double step, session::TimeAxis axis);
// The date of the day `seconds` of a dated clock fall in, as the log writes dates ("DD/MM/YY").
QString clockDateText(double seconds);

struct ValueTick {
  double value = 0;
  QString text;  // with the channel's own decimals
};

// Round ticks (1, 2 or 5 times a power of ten, never finer than the channel's decimals) between
// `low` and `high`, about `maximumTicks` of them at most.
std::vector<ValueTick> valueTicks(double low, double high, int maximumTicks, int decimals);
// A value as the channel's fields write it: `decimals` after ".", whatever the locale.
QString valueText(double value, int decimals);

// The decimals a channel's fields are written with: the most of a sample of its rows.
int channelDecimals(const logdata::LogStore& store, int column);

}  // namespace views
