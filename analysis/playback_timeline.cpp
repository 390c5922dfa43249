#include "playback_timeline.h"

#include <algorithm>
#include <cmath>

namespace analysis {

PlaybackTimeline::PlaybackTimeline(const RowTimes& times) {
  // A clock set back (a step or a log written backwards) or a pause in the recording (a time
  // that jumps far ahead, also where a clock set back reads as the next day) is crossed as a
  // short gap: playback goes on through the rows after it instead of waiting the time out.
  double played = 0;
  double previous = 0;
  for (int r = 0; r < times.size(); ++r) {
    if (!times.has(r)) continue;
    const double t = times.seconds(r);
    const double step = t - previous;
    if (m_rows.empty())
      played = t;
    else if (step >= 0 && step <= kLongestPause)
      played += step;
    else
      played += std::min(std::abs(step), kGapCrossing);
    previous = t;
    m_rows.push_back(r);
    m_seconds.push_back(played);
  }
  // The recorder writes whole seconds, two or more rows to each: rows of one second are spread
  // evenly over it (up to the next time), so that playback moves row by row, not in jumps.
  double lastStep = 0;
  for (std::size_t i = 0; i < m_seconds.size();) {
    std::size_t j = i + 1;
    while (j < m_seconds.size() && m_seconds[j] == m_seconds[i]) ++j;
    const std::size_t run = j - i;
    double step = lastStep;
    if (j < m_seconds.size()) step = std::min(m_seconds[j] - m_seconds[i], 1.0) / double(run);
    step = std::min(step, 1.0 / double(run));
    if (run > 1) {
      for (std::size_t k = 1; k < run; ++k) m_seconds[i + k] = m_seconds[i] + double(k) * step;
      lastStep = step;
    }
    i = j;
  }
}

namespace {
// Positions in the timed-row list of the rows first..last: [begin, end).
std::pair<std::size_t, std::size_t> span(const std::vector<int>& rows, int first, int last) {
  const auto b = std::lower_bound(rows.begin(), rows.end(), first);
  const auto e = std::upper_bound(b, rows.end(), last);
  return {std::size_t(b - rows.begin()), std::size_t(e - rows.begin())};
}
}  // namespace

std::optional<int> PlaybackTimeline::rowAt(double seconds, int first, int last) const {
  const auto [b, e] = span(m_rows, first, last);
  if (b >= e) return std::nullopt;
  const auto past = std::upper_bound(m_seconds.begin() + std::ptrdiff_t(b), m_seconds.begin() + std::ptrdiff_t(e), seconds);
  const std::size_t at = std::size_t(past - m_seconds.begin());
  if (at == b) return std::nullopt;
  return m_rows[at - 1];
}

std::optional<double> PlaybackTimeline::timeFrom(int row) const {
  const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row);
  if (it == m_rows.end()) return std::nullopt;
  return m_seconds[std::size_t(it - m_rows.begin())];
}

std::optional<int> PlaybackTimeline::lastTimedRow(int first, int last) const {
  const auto [b, e] = span(m_rows, first, last);
  if (b >= e) return std::nullopt;
  return m_rows[e - 1];
}

std::optional<int> PlaybackTimeline::firstTimedRow(int first, int last) const {
  const auto [b, e] = span(m_rows, first, last);
  if (b >= e) return std::nullopt;
  return m_rows[b];
}

}  // namespace analysis
