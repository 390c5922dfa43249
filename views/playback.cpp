/*
 * Steps a current row through a log, driven by the ticks of the clock it owns. Commands set the
 * state and switch the clock on or off through one function; each tick then moves the row by one
 * or, at a non-zero speed, to the row the log's own time has reached. The real-time pace rests on
 * an anchor, a pair of log time and wall time, which is dropped whenever play or a speed change
 * would make it stale. Both paces end through stop(), which returns the row to 0. What is read or
 * shown passes through hooks, and an unset hook counts as zero, none or nothing to do.
 */
#include "playback.h"

#include "core/utilities.h"

#include <algorithm>
#include <limits>

namespace views {

namespace {
// A frame position as a row: nearest integer, halves to even; out of range becomes 0.
int frameRow(double position) { return core::toInt32(position).value_or(0); }
}  // namespace

bool isEngaged(PlaybackState state, PlaybackButton button) {
  switch (state) {
    case PlaybackState::Stopped: return button == PlaybackButton::Stop;
    case PlaybackState::Paused: return button == PlaybackButton::Pause;
    case PlaybackState::Playing: return button == PlaybackButton::Play;
    case PlaybackState::Idle: return false;
  }
  return false;
}

// The clock must not be null, as it is used at once. The tick handler keeps this object's address,
// so a Playback has to stay where it was built while its clock can tick.
Playback::Playback(std::unique_ptr<PlaybackClock> clock, Hooks hooks)
    : m_clock(std::move(clock)), m_hooks(std::move(hooks)) {
  m_clock->setEnabled(false);
  m_clock->setTickHandler([this] { tick(); });
}

int Playback::rowCount() const { return m_hooks.rowCount ? m_hooks.rowCount() : 0; }

std::optional<session::RowSpan> Playback::zoomRange() const {
  return m_hooks.zoomRange ? m_hooks.zoomRange() : std::nullopt;
}

void Playback::command(int index) {
  switch (index) {
    case 0: stop(); break;
    case 1: pause(); break;
    case 2: play(); break;
    default: break;
  }
}

// The hook runs last, so a handler that asks state() or isRunning() already gets the new answers.
void Playback::enter(PlaybackState state, bool timerOn) {
  m_clock->setEnabled(timerOn);
  m_state = state;
  if (m_hooks.showFaces) m_hooks.showFaces(state);
}

// The row is kept, so play resumes where pause left it. Without the resets the paused wall time
// would count as played and the first tick would jump ahead.
void Playback::play() {
  m_anchorSeconds.reset();
  m_endShownMs.reset();
  enter(PlaybackState::Playing, true);
}

// Negative speeds count as 0. The anchor goes because the time since it would otherwise be
// multiplied by the new speed, although it was played at the old one.
void Playback::setSpeed(int speed) {
  m_speed = std::max(speed, 0);
  m_anchorSeconds.reset();
  m_endShownMs.reset();
  m_clock->setInterval(m_speed == 0 ? kPlaybackIntervalMs : kRealTimeIntervalMs);
}

void Playback::pause() { enter(PlaybackState::Paused, false); }

void Playback::idle() { enter(PlaybackState::Idle, false); }

bool Playback::windowMode() const { return m_hooks.windowMode && m_hooks.windowMode(); }

// The zoom range wins over the frames even when window mode is off; callers check windowMode()
// themselves before using the limits.
std::pair<int, int> Playback::windowLimits() const {
  if (const std::optional<session::RowSpan> zoom = zoomRange()) return {zoom->first, zoom->last};
  const double left = m_hooks.leftFrame ? m_hooks.leftFrame() : 0.0;
  const double right = m_hooks.rightFrame ? m_hooks.rightFrame() : 0.0;
  return {frameRow(left), frameRow(right)};
}

void Playback::stop() {
  enter(PlaybackState::Stopped, false);
  m_row = 0;
  if (!m_hooks.setCurrentPoint) return;
  // In window mode the displays show the window's first row while the playback row stays 0.
  if (!windowMode())
    m_hooks.setCurrentPoint(m_row);
  else if (const std::optional<session::RowSpan> zoom = zoomRange())
    m_hooks.setCurrentPoint(zoom->first);
  else
    m_hooks.setCurrentPoint(frameRow(m_hooks.leftFrame ? m_hooks.leftFrame() : 0.0));
}

void Playback::tick() {
  if (m_speed == 0)
    rowTick();
  else
    realTimeTick();
}

void Playback::realTimeTick() {
  const auto [start, end] = windowLimits();
  const bool window = windowMode();
  // The same rows as the row-by-row pace: the window's start up to the row before its end.
  const int first = window ? start : 0;
  const int last = window ? end - 1 : rowCount() - 1;
  const analysis::PlaybackTimeline* timeline = m_hooks.timeline ? m_hooks.timeline() : nullptr;
  const std::optional<int> lastTimed = timeline ? timeline->lastTimedRow(first, last) : std::nullopt;
  const qint64 now = m_clock->elapsedMs();
  const auto finish = [&] {
    m_row = window ? start : 0;
    m_clock->setEnabled(false);
    stop();
  };
  // A missing timeline also ends here, so the code below can use the pointer unchecked.
  if (!lastTimed) return finish();
  if (m_endShownMs) {
    // The last row stays in sight for one row-by-row tick, as at the row-by-row pace.
    if (now - *m_endShownMs >= kPlaybackIntervalMs) finish();
    return;
  }
  if (m_row < first) m_row = first;
  // A row that differs from the last shown one was set from outside, so time is counted afresh
  // from there.
  if (!m_anchorSeconds || m_row != m_shownRow) {
    m_anchorSeconds = timeline->timeFrom(m_row);
    m_anchorMs = now;
    m_shownRow = m_row;
    if (!m_anchorSeconds) return finish();
  }
  // With the anchor at 10 s, speed 4 and 250 ms gone by, the log's clock stands at 10 + 0.25 * 4 =
  // 11 s.
  const double clock = *m_anchorSeconds + double(now - m_anchorMs) / 1000.0 * m_speed;
  const std::optional<int> row = timeline->rowAt(clock, first, last);
  // The row only moves forward here, and a tick that reaches no new row leaves the display alone.
  if (row && *row > m_row) {
    const double skipped = timeline->skippedBetween(m_row, *row);
    m_row = *row;
    m_shownRow = *row;
    if (m_hooks.setCurrentPoint) m_hooks.setCurrentPoint(*row);
    if (skipped > 0 && m_hooks.gapSkipped) m_hooks.gapSkipped(skipped);
  }
  if (m_row >= *lastTimed) m_endShownMs = now;
}

void Playback::rowTick() {
  const auto [start, end] = windowLimits();
  const bool window = windowMode();
  // A long run must not wrap the row counter into negative rows.
  if (m_row < std::numeric_limits<std::int32_t>::max()) ++m_row;
  // The row was advanced before it is shown: row 0 is already in sight after stop(), so the first
  // tick shows row 1.
  if (!window) {
    if (m_row < rowCount()) {
      if (m_hooks.setCurrentPoint) m_hooks.setCurrentPoint(m_row);
      return;
    }
    m_row = 0;
  } else {
    // From row 0 with a window of 10 to 13, the ticks show 10, 11 and 12; the next reaches 13 and
    // stops.
    if (m_row < start) m_row = start;
    if (m_row < end) {
      if (m_hooks.setCurrentPoint) m_hooks.setCurrentPoint(m_row);
      return;
    }
    m_row = start;
  }
  m_clock->setEnabled(false);
  stop();
}

}  // namespace views
