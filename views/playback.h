// Playback: the Stop / Pause / Play commands `EstatSys` and the tick of `Timer1` that steps the current row.
#pragma once

#include "analysis/playback_timeline.h"
#include "views/playback_clock.h"
#include "session/row_span.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace views {

enum class PlaybackState { Idle, Stopped, Paused, Playing };

// The paces of "Play_Speed": 0 one row per 500 ms tick, else real time at that many times.
inline constexpr int kPlaySpeeds[] = {0, 1, 2, 4, 8, 16};

// Indices of the `EstatSys` buttons.
enum class PlaybackButton { Stop = 0, Pause = 1, Play = 2 };

// The engaged button of a state; Idle engages none.
bool isEngaged(PlaybackState state, PlaybackButton button);

class Playback {
 public:
  // What playback reads from and does to the window, so it knows no widget.
  struct Hooks {
    std::function<bool()> windowMode;          // shading `Finestra`(0) and `Grafic` both visible
    std::function<double()> leftFrame;         // `MarcFinestra`(0) position in rows
    std::function<double()> rightFrame;        // `MarcFinestra`(1) position in rows
    std::function<void(int)> setCurrentPoint;  // SetCurrentPoint of the current-row sync
    std::function<void(PlaybackState)> showFaces;
    // The open log's clock, asked for when real-time playback needs it.
    std::function<const analysis::PlaybackTimeline*()> timeline;
    std::function<int()> rowCount;                               // rows of the open log
    std::function<std::optional<session::RowSpan>()> zoomRange;  // nothing while not zoomed
    // Real time crossed a pause of the log's clock at once: that many seconds of it skipped.
    std::function<void(double)> gapSkipped;
  };

  Playback(std::unique_ptr<PlaybackClock> clock, Hooks hooks);

  // The row playback stands at (`CurrentIndex`); a row chosen by the user moves it there.
  int row() const { return m_row; }
  void setRow(int row) { m_row = row; }

  // `EstatSys`(index): 0 Stop, 1 Pause, 2 Play; other indices do nothing.
  void command(int index);
  void stop();
  void pause();
  void play();
  // Closing a log: timer off, all three faces released.
  void idle();
  // One step of the timer.
  void tick();
  // 0: one row per tick; 1, 2, 4, 8, 16: real time at that many times the log's clock.
  void setSpeed(int speed);
  int speed() const { return m_speed; }

  PlaybackState state() const { return m_state; }
  // The timer is enabled: graph clicks are ignored meanwhile.
  bool isRunning() const { return m_clock->isEnabled(); }
  // (start, end) of the window: the zoom range while zoomed, else the frames rounded to rows.
  std::pair<int, int> windowLimits() const;
  PlaybackClock& clock() { return *m_clock; }

 private:
  void enter(PlaybackState state, bool timerOn);
  bool windowMode() const;
  void rowTick();
  void realTimeTick();

  int rowCount() const;
  std::optional<session::RowSpan> zoomRange() const;

  int m_row = 0;
  std::unique_ptr<PlaybackClock> m_clock;
  Hooks m_hooks;
  PlaybackState m_state = PlaybackState::Idle;
  int m_speed = 0;
  // Real time: the log's time and the wall time playback started from at m_shownRow; a row
  // chosen meanwhile (another row) starts it afresh.
  std::optional<double> m_anchorSeconds;
  qint64 m_anchorMs = 0;
  int m_shownRow = -1;
  std::optional<qint64> m_endShownMs;  // the range's last row was shown then
};

}  // namespace views
