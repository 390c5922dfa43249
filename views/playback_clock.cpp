/*
 * Supplies the ticks and the steady time that playback runs on. One clock wraps a QTimer, the
 * other moves only by the time handed to advance(), and both report a tick through the handler
 * kept in the base class. makePlaybackClock() asks an installed factory first and falls back to
 * the timer.
 */
#include "playback_clock.h"

#include <algorithm>

namespace views {

TimerPlaybackClock::TimerPlaybackClock(QObject* owner) : m_timer(new QTimer(owner)) {
  m_timer->setObjectName(QStringLiteral("Timer1"));
  m_timer->setInterval(kPlaybackIntervalMs);
  QObject::connect(m_timer, &QTimer::timeout, [this] { tick(); });
  m_since.start();
}

// Setting the interval of a running QTimer restarts its wait, so an unchanged value is left alone.
void TimerPlaybackClock::setInterval(int milliseconds) {
  if (m_timer && m_timer->interval() != milliseconds) m_timer->setInterval(milliseconds);
}

int TimerPlaybackClock::interval() const { return m_timer ? m_timer->interval() : kPlaybackIntervalMs; }

// The timer belongs to its owner, which may already be gone.
TimerPlaybackClock::~TimerPlaybackClock() { delete m_timer.data(); }

void TimerPlaybackClock::setEnabled(bool enabled) {
  if (!m_timer) return;
  // Starting a QTimer that already runs would restart its interval and delay the next tick.
  if (enabled == m_timer->isActive()) return;
  if (enabled)
    m_timer->start();
  else
    m_timer->stop();
}

bool TimerPlaybackClock::isEnabled() const { return m_timer && m_timer->isActive(); }

void ManualPlaybackClock::setEnabled(bool enabled) {
  // Like a timer, enabling starts a fresh interval.
  if (enabled && !m_enabled) m_elapsed = 0;
  m_enabled = enabled;
}

void ManualPlaybackClock::setInterval(int milliseconds) {
  // An interval of 0 would make the steps in advance() zero long, and its loop would not end.
  if (milliseconds == m_interval || milliseconds <= 0) return;
  m_interval = milliseconds;
  m_elapsed = 0;
}

// With interval 500 and 300 already elapsed, advance(800) takes steps of 200, 500 and 100: two
// ticks, and 100 left towards the next.
int ManualPlaybackClock::advance(int milliseconds) {
  int ticks = 0;
  while (milliseconds > 0) {
    if (!m_enabled) {
      m_now += milliseconds;
      break;
    }
    const int step = std::min(milliseconds, m_interval - m_elapsed);
    m_elapsed += step;
    m_now += step;
    milliseconds -= step;
    if (m_elapsed >= m_interval) {
      // Cleared before the handler runs, since the handler may disable the clock or change its
      // interval; the loop reads both again for the next step.
      m_elapsed = 0;
      ++ticks;
      tick();
    }
  }
  return ticks;
}

namespace {
PlaybackClockFactory& factory() {
  static PlaybackClockFactory f;
  return f;
}
}  // namespace

void installPlaybackClockFactory(PlaybackClockFactory f) { factory() = std::move(f); }

std::unique_ptr<PlaybackClock> makePlaybackClock(QObject* owner) {
  if (factory()) return factory()(owner);
  return std::make_unique<TimerPlaybackClock>(owner);
}

}  // namespace views
