// The log's clock as a searchable timeline for real-time playback: which row a moment of the flight falls on.
#pragma once

#include "analysis/row_time.h"

#include <optional>
#include <vector>

namespace analysis {

// The rows with a readable Time, each with the moment playback reaches it: the log's clock
// where it runs on, a short gap where it goes back, no wait where it jumps far ahead, so that
// the timeline never goes back and a moment is found by binary search.
class PlaybackTimeline {
 public:
  // A jump of the clock longer than this (seconds) is crossed at once: the row after it comes one
  // row's interval after the row before it. A step back is played as a gap of at most
  // kStepBackCrossing seconds.
  static constexpr double kLongestPause = 10;
  static constexpr double kStepBackCrossing = 1;

  PlaybackTimeline() = default;
  explicit PlaybackTimeline(const RowTimes& times);

  bool empty() const { return m_rows.empty(); }
  // The last timed row of first..last whose time is not past `seconds`; none when the first
  // timed row of the range is already past it or the range has no timed row.
  std::optional<int> rowAt(double seconds, int first, int last) const;
  // The moment of the row, or of the first timed row after it (none past the last timed row).
  std::optional<double> timeFrom(int row) const;
  // The last and the first timed row of first..last (none without one).
  std::optional<int> lastTimedRow(int first, int last) const;
  std::optional<int> firstTimedRow(int first, int last) const;
  // Seconds of the log's clock skipped by the jumps crossed at once after row `from` up to row
  // `to` (0 when none).
  double skippedBetween(int from, int to) const;

 private:
  std::vector<int> m_rows;        // timed rows, ascending
  std::vector<double> m_seconds;  // running latest time at each of them, never decreasing
  struct Skip {
    int row;         // the first timed row after the jump
    double seconds;  // the jump of the log's clock
  };
  std::vector<Skip> m_skips;  // ascending rows
};

// A span of the log's clock as people read it: "38:22" (minutes and seconds), "1:02:05" from an
// hour on; whole seconds, rounded, never negative.
QString clockSpanText(double seconds);

}  // namespace analysis
