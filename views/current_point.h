// The shared current row: list selection, scroll bar, graph clicks and playback kept in step.
#pragma once

#include "views/gyro_commands.h"
#include "views/playback.h"

#include <QObject>
#include <memory>

namespace views {

class GyroPanel;
class LogViewController;

class CurrentPoint : public QObject {
  Q_OBJECT
 public:
  // The list `Llista` is the master: every way of choosing a row ends in its selection change.
  CurrentPoint(LogViewController& views, GyroPanel& gyro);
  ~CurrentPoint() override;

  // SetCurrentPoint(index): selects the row while syncing, then puts the scroll bar at the
  // playback row (the caller's copy, not the index).
  void setCurrentPoint(int index);
  // Selects a row in the list as a click would; a row outside the list changes nothing.
  void selectRow(int row);
  Playback& playback() { return *m_playback; }
  // The open log's clock for real-time playback (the analysis keeps it for the rows shown).
  const analysis::PlaybackTimeline* timeline();
  // The pace from the menu: stored in "Play_Speed" and given to playback.
  void choosePlaySpeed(int speed);

  // In real-time playback the clock under the playback buttons: the flight time elapsed from the
  // log's first timed row to the current row (pauses crossed at once left out) and the pace.
  void showPlayClock();

  // Line of the gyro drawing, in the panel's twips.
  static constexpr std::int16_t kGyroFrom = 10;
  static constexpr std::int16_t kGyroTo = 1200;

 signals:
  // Real-time playback crossed a pause of the log's clock at once: that many seconds skipped.
  void gapSkipped(double seconds);

 private:
  void onListSelection();
  void onScroll(int value);
  void onGraphPressed(double row);
  bool windowModeShown() const;
  bool playbackWindowMode() const;

  LogViewController& m_views;
  GyroPanel& m_gyro;
  std::unique_ptr<Playback> m_playback;
  bool m_syncing = false;  // the list follows playback: its selection must not move playback back
};

// Wires the current row, playback (`EstatSys`, `Timer1`, the arrangement's Stop) and the gyro
// commands into the views; closing the log leaves playback idle. The returned object belongs to
// the views controller.
CurrentPoint* installCurrentPoint(LogViewController& views, GyroPanel& gyro, const GyroMenu& gyroMenu);

}  // namespace views
