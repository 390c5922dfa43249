// The log's clock as a searchable timeline for real-time playback: which row a moment of the flight falls on.
#pragma once

#include "analysis/row_time.h"

#include <optional>
#include <vector>

namespace analysis {

// The rows with a readable Time, each with the latest time seen up to it: a clock that never
// goes back (a time that jumps backwards holds the timeline until the log passes it again), so
// that a moment is found by binary search.
class PlaybackTimeline {
 public:
  PlaybackTimeline() = default;
  explicit PlaybackTimeline(const RowTimes& times);

  bool empty() const { return m_rows.empty(); }
  // The last timed row of first..last whose time is not past `seconds`; none when the first
  // timed row of the range is already past it or the range has no timed row.
  std::optional<int> rowAt(double seconds, int first, int last) const;
  // The time of the row, or of the first timed row after it (none past the last timed row).
  std::optional<double> timeFrom(int row) const;
  // The last and the first timed row of first..last (none without one).
  std::optional<int> lastTimedRow(int first, int last) const;
  std::optional<int> firstTimedRow(int first, int last) const;

 private:
  std::vector<int> m_rows;        // timed rows, ascending
  std::vector<double> m_seconds;  // running latest time at each of them, never decreasing
};

}  // namespace analysis
