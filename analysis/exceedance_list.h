// The exceedance list: every stretch outside a channel limit in a range of rows, with its start,
// duration, peak and the limit it crossed; stretches a few rows apart read as one.
#pragma once

#include "analysis/channel_limits.h"

#include <QString>
#include <optional>
#include <vector>

namespace logdata {
class LogStore;
}

namespace analysis {

class RowTimes;

// Stretches in row order with fewer than `closerThan` rows between them become one stretch (from
// the first one's first row to the last one's last row); 0 or 1 merges nothing.
std::vector<Stretch> mergeCloseStretches(const std::vector<Stretch>& stretches, int closerThan);

// The stored number of rows below which a channel's stretches merge ("LimitMerge_<channel>").
int readMergeRows(const QString& channel);
void writeMergeRows(const QString& channel, int rows);

struct ExceedanceEntry {
  int column = -1;
  int firstRow = 0;  // cut to the range
  int lastRow = 0;
  // From the first row to the row after the last (the value holds until the next sample), cut to
  // the range; none when either row has no readable Time.
  std::optional<double> durationSeconds;
  double peak = 0;   // the value furthest beyond its limit
  double limit = 0;  // the side the peak crossed
  bool above = false;
};

struct ChannelMerge {
  int column = -1;
  int closerThan = 0;
};

// The stretches of every channel touching rows first..last, merged as each channel's setting
// says, cut to the range; ordered by first row, then by column.
std::vector<ExceedanceEntry> listExceedances(const logdata::LogStore& store, const Exceedances& exceedances,
                                             const std::vector<ChannelMerge>& merges, int first, int last,
                                             const RowTimes& times);

}  // namespace analysis
