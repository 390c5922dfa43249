// The playback timer behind an interface: a real 500 ms QTimer for users, a stepped clock for tests.
#pragma once

#include <QObject>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

namespace views {

// Fixed tick interval of the playback timer `Timer1`: two rows per second.
inline constexpr int kPlaybackIntervalMs = 500;
// The tick of real-time playback, which follows the log's clock: often enough to look smooth.
inline constexpr int kRealTimeIntervalMs = 40;

class PlaybackClock {
 public:
  virtual ~PlaybackClock() = default;
  virtual void setEnabled(bool enabled) = 0;
  virtual bool isEnabled() const = 0;
  virtual void setInterval(int milliseconds) = 0;
  virtual int interval() const = 0;
  // Milliseconds on a steady clock (the wall time real-time playback follows).
  virtual qint64 elapsedMs() const = 0;
  // The handler runs once per tick while the clock is enabled.
  void setTickHandler(std::function<void()> handler) { m_handler = std::move(handler); }

 protected:
  void tick() {
    if (m_handler) m_handler();
  }

 private:
  std::function<void()> m_handler;
};

// `Timer1`: a QTimer child of the owner (so tests can find it by name), 500 ms unless real-time playback runs.
class TimerPlaybackClock : public PlaybackClock {
 public:
  explicit TimerPlaybackClock(QObject* owner);
  ~TimerPlaybackClock() override;
  void setEnabled(bool enabled) override;
  bool isEnabled() const override;
  void setInterval(int milliseconds) override;
  int interval() const override;
  qint64 elapsedMs() const override { return m_since.elapsed(); }

 private:
  QPointer<QTimer> m_timer;
  QElapsedTimer m_since;
};

// A clock that only moves when told to: advance(ms) delivers the ticks that much time would bring.
class ManualPlaybackClock : public PlaybackClock {
 public:
  void setEnabled(bool enabled) override;
  bool isEnabled() const override { return m_enabled; }
  void setInterval(int milliseconds) override;
  int interval() const override { return m_interval; }
  qint64 elapsedMs() const override { return m_now; }
  // Delivers one tick per full interval elapsed while enabled; returns the ticks delivered.
  // Time passes for elapsedMs() whether enabled or not.
  int advance(int milliseconds);

 private:
  bool m_enabled = false;
  int m_elapsed = 0;
  int m_interval = kPlaybackIntervalMs;
  qint64 m_now = 0;
};

// How the main window's playback gets its clock: the timer, unless a test installed a factory.
using PlaybackClockFactory = std::function<std::unique_ptr<PlaybackClock>(QObject* owner)>;
void installPlaybackClockFactory(PlaybackClockFactory factory);
std::unique_ptr<PlaybackClock> makePlaybackClock(QObject* owner);

}  // namespace views
