// The playback timer behind an interface: a real 500 ms QTimer for users, a stepped clock for tests.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

namespace views {

// Fixed tick interval of the playback timer `Timer1`: two rows per second.
inline constexpr int kPlaybackIntervalMs = 500;

class PlaybackClock {
 public:
  virtual ~PlaybackClock() = default;
  virtual void setEnabled(bool enabled) = 0;
  virtual bool isEnabled() const = 0;
  // The handler runs once per tick while the clock is enabled.
  void setTickHandler(std::function<void()> handler) { m_handler = std::move(handler); }

 protected:
  void tick() {
    if (m_handler) m_handler();
  }

 private:
  std::function<void()> m_handler;
};

// `Timer1`: a QTimer child of the owner (so tests can find it by name), interval fixed at 500 ms.
class TimerPlaybackClock : public PlaybackClock {
 public:
  explicit TimerPlaybackClock(QObject* owner);
  ~TimerPlaybackClock() override;
  void setEnabled(bool enabled) override;
  bool isEnabled() const override;

 private:
  QPointer<QTimer> m_timer;
};

// A clock that only moves when told to: advance(ms) delivers the ticks that much time would bring.
class ManualPlaybackClock : public PlaybackClock {
 public:
  void setEnabled(bool enabled) override;
  bool isEnabled() const override { return m_enabled; }
  // Delivers one tick per full interval elapsed while enabled; returns the ticks delivered.
  int advance(int milliseconds);

 private:
  bool m_enabled = false;
  int m_elapsed = 0;
};

// How the main window's playback gets its clock: the timer, unless a test installed a factory.
using PlaybackClockFactory = std::function<std::unique_ptr<PlaybackClock>(QObject* owner)>;
void installPlaybackClockFactory(PlaybackClockFactory factory);
std::unique_ptr<PlaybackClock> makePlaybackClock(QObject* owner);

}  // namespace views
