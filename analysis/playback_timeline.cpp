#include "playback_timeline.h"

#include <algorithm>
#include <cmath>

namespace analysis {

PlaybackTimeline::PlaybackTimeline(const RowTimes& times) {
  // A clock set back (a step, a log written backwards, also a time of day that went back and so
  // reads as the next day) is crossed as a short gap; a pause in the recording (the time of day
  // jumps far ahead: the ground time between two flights) is first played as one second, so the
  // rows before it are spread over their second as any others, and taken out below.
  const auto timeOfDay = [](double t) {
    const double d = std::fmod(t, 86400.0);
    return d < 0 ? d + 86400.0 : d;
  };
  double played = 0;
  double previous = 0;
  std::vector<std::size_t> jumps;  // positions of the rows after a jump ahead
  for (int r = 0; r < times.size(); ++r) {
    if (!times.has(r)) continue;
    const double t = times.seconds(r);
    const double step = t - previous;
    if (m_rows.empty()) {
      played = t;
    } else if (step >= 0 && step <= kLongestPause) {
      played += step;
    } else if (step > kLongestPause && timeOfDay(t) < timeOfDay(previous)) {
      played += std::min(timeOfDay(previous) - timeOfDay(t), kStepBackCrossing);
    } else if (step > kLongestPause) {
      played += 1;
      jumps.push_back(m_rows.size());
      m_skips.push_back({r, step});
    } else {
      played += std::min(-step, kStepBackCrossing);
    }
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
  // Each jump ahead crossed at once: the row after it one row's interval (the one before it, at
  // most a second) after the row before it, and every later row as much earlier.
  double earlier = 0;
  std::size_t next = 0;
  for (std::size_t i = 1; i < m_seconds.size(); ++i) {
    m_seconds[i] -= earlier;
    if (next < jumps.size() && jumps[next] == i) {
      ++next;
      const double interval = i >= 2 ? std::clamp(m_seconds[i - 1] - m_seconds[i - 2], 0.0, 1.0) : 0.0;
      const double cut = std::max(m_seconds[i] - m_seconds[i - 1] - interval, 0.0);
      m_seconds[i] -= cut;
      earlier += cut;
    }
  }
}

double PlaybackTimeline::skippedBetween(int from, int to) const {
  double skipped = 0;
  auto it = std::upper_bound(m_skips.begin(), m_skips.end(), from, [](int r, const Skip& s) { return r < s.row; });
  for (; it != m_skips.end() && it->row <= to; ++it) skipped += it->seconds;
  return skipped;
}

QString clockSpanText(double seconds) {
  const qint64 whole = std::isfinite(seconds) ? qint64(std::llround(std::max(seconds, 0.0))) : 0;
  const qint64 h = whole / 3600, m = (whole / 60) % 60, s = whole % 60;
  const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
  if (h > 0) return QString::number(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(s);
  return two(m) + QLatin1Char(':') + two(s);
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
  const auto past =
      std::upper_bound(m_seconds.begin() + std::ptrdiff_t(b), m_seconds.begin() + std::ptrdiff_t(e), seconds);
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
