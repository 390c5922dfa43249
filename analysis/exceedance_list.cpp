/*
 * Turns the stretches found by findExceedances into list entries for a range of rows, joining
 * those of a channel that lie close together. The walk over a channel keeps one entry open and
 * closes it when the next stretch is too far off or the channel ends. The merge distance is
 * measured on the uncut stretches, while rows, duration and peak are cut to the range. That
 * distance is a setting per channel, held between 0 and kLimitMergeMaximum.
 */
#include "exceedance_list.h"

#include "core/setting_names.h"
#include "core/settings.h"
#include "logdata/log_store.h"
#include "row_time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace analysis {

// Needs the stretches in row order. With closerThan 3, 5..8 and 11..12 have two rows between them
// and become 5..12, while 5..8 and 12..13 have three and stay apart.
std::vector<Stretch> mergeCloseStretches(const std::vector<Stretch>& stretches, int closerThan) {
  std::vector<Stretch> merged;
  for (const Stretch& s : stretches) {
    // Rows strictly between the two stretches; a 64-bit difference so no row numbers overflow.
    if (!merged.empty() && qint64(s.first) - qint64(merged.back().last) - 1 < qint64(closerThan))
      merged.back().last = std::max(merged.back().last, s.last);
    else
      merged.push_back(s);
  }
  return merged;
}

int readMergeRows(const QString& channel) {
  const double v =
      core::readSettingNumber(core::limitMergeSettingName(channel), QString::fromLatin1(core::kLimitMergeDefault));
  if (!std::isfinite(v) || v < 0) return 0;
  // Capped while still a double, since converting one beyond the int range is undefined; a
  // fraction is cut off, so 2.9 gives 2.
  return int(std::min(v, double(core::kLimitMergeMaximum)));
}

void writeMergeRows(const QString& channel, int rows) {
  rows = std::clamp(rows, 0, core::kLimitMergeMaximum);
  core::writeSetting(core::limitMergeSettingName(channel), QString::number(rows));
}

namespace {
constexpr double kNoExcess = std::numeric_limits<double>::infinity();
}  // namespace

std::vector<ExceedanceEntry> listExceedances(const logdata::LogStore& store, const Exceedances& exceedances,
                                             const std::vector<ChannelMerge>& merges, int first, int last,
                                             const RowTimes& times) {
  std::vector<ExceedanceEntry> list;
  // Cut to the log's rows, so the rows read below exist; a log without rows gives last = -1 and an
  // empty list.
  first = std::max(first, 0);
  last = std::min(last, store.rowCount() - 1);
  if (first > last) return list;
  for (const ChannelExceedances& channel : exceedances.channels) {
    // A channel without a merge entry keeps 0, which joins nothing.
    int closerThan = 0;
    for (const ChannelMerge& m : merges)
      if (m.column == channel.column) closerThan = m.closerThan;
    const std::vector<Stretch>& s = channel.stretches;
    auto it = std::lower_bound(s.begin(), s.end(), first, [](const Stretch& x, int r) { return x.last < r; });
    std::optional<ExceedanceEntry> open;
    double worst = -kNoExcess;
    int groupLast = 0;  // last row of the group's uncut stretches, for the merge distance
    auto close = [&] {
      if (!open) return;
      // An entry that ends on the range's last row has no row after it to use and lasts only up to
      // that row.
      const int after = std::min(open->lastRow + 1, last);
      if (times.has(open->firstRow) && times.has(after))
        open->durationSeconds = std::max(times.seconds(after) - times.seconds(open->firstRow), 0.0);
      list.push_back(*open);
      open.reset();
    };
    for (; it != s.end() && it->first <= last; ++it) {
      if (open && qint64(it->first) - qint64(groupLast) - 1 >= qint64(closerThan)) close();
      const int from = std::max(it->first, first);
      const int to = std::min(it->last, last);
      if (!open) {
        open = ExceedanceEntry{channel.column, from, to, std::nullopt, 0, 0, false};
        // Any finite excess beats minus infinity, so the group's first value replaces the zero
        // peak and limit. Later stretches of the group compete with the same `worst`.
        worst = -kNoExcess;
      }
      open->lastRow = to;
      groupLast = it->last;
      // Every row of a stretch holds a value outside the limit: the peak is the furthest one,
      // found with the stretches unless the range cuts this one.
      const auto consider = [&](double v) {
        bool above = false;
        const double e = channel.limit.beyond(v, above);
        if (e > worst) {
          worst = e;
          open->peak = v;
          open->above = above;
          // The value lies outside the limit, so the side that `above` names is present and can be
          // dereferenced.
          open->limit = above ? *channel.limit.high : *channel.limit.low;
        }
      };
      const std::size_t index = std::size_t(it - s.begin());
      if (from == it->first && to == it->last && index < channel.peaks.size())
        consider(channel.peaks[index]);
      else
        for (int r = from; r <= to; ++r) consider(store.number(channel.column, r));
    }
    close();
  }
  // Entries were added channel by channel, so they must be sorted to mix the channels by row.
  std::stable_sort(list.begin(), list.end(), [](const ExceedanceEntry& a, const ExceedanceEntry& b) {
    return a.firstRow != b.firstRow ? a.firstRow < b.firstRow : a.column < b.column;
  });
  return list;
}

}  // namespace analysis
