// Playback: the Stop / Pause / Play commands `EstatSys` and the tick of `Timer1` that steps the current row.
#pragma once

#include "views/playback_clock.h"
#include "views/view_state.h"

#include <functional>
#include <memory>
#include <utility>

namespace views {

enum class PlaybackState { Idle, Stopped, Paused, Playing };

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
  };

  Playback(ViewState& view, std::unique_ptr<PlaybackClock> clock, Hooks hooks);

  // `EstatSys`(index): 0 Stop, 1 Pause, 2 Play; other indices do nothing.
  void command(int index);
  void stop();
  void pause();
  void play();
  // Closing a log: timer off, all three faces released.
  void idle();
  // One step of the timer.
  void tick();

  PlaybackState state() const { return m_state; }
  // The timer is enabled: graph clicks are ignored meanwhile.
  bool isRunning() const { return m_clock->isEnabled(); }
  // (start, end) of the window: the zoom range while zoomed, else the frames rounded to rows.
  std::pair<int, int> windowLimits() const;
  PlaybackClock& clock() { return *m_clock; }

 private:
  void enter(PlaybackState state, bool timerOn);
  bool windowMode() const;

  ViewState& m_view;
  std::unique_ptr<PlaybackClock> m_clock;
  Hooks m_hooks;
  PlaybackState m_state = PlaybackState::Idle;
};

}  // namespace views
