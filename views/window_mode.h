// Window mode: the two frames on the graph, their drags, the zoom to the rows between them.
#pragma once

#include "window_frames.h"

#include <QObject>

namespace views {

class LogViewController;

class WindowMode : public QObject {
  Q_OBJECT
 public:
  explicit WindowMode(LogViewController& views);

  // `Enfinestrar`(1) / `M_Win`(1) on, (0) off. Off also cancels a zoom.
  void setOn(bool on);
  // The frames are shown.
  bool isOn() const;
  // The frames' positions (rows, fractional while dragged).
  FramePositions frames() const;
  // The window selection in whole rows (both frames rounded down).
  RowSpan selectionRows() const;
  // What a reload should put back: the selection in window mode, 0..0 otherwise.
  RowSpan keptSelection() const;
  // Frames back at start and end after a reload, the map following them.
  void restoreSelection(int start, int end);
  // The frames at these rows, on the graph and in the session, with nothing else redrawn.
  void placeFrames(FramePositions frames);
  // `LoZoom`: zoom the graph to the frames' rows, or back out to the whole log; the session
  // holds the zoom, the button only shows it.
  void toggleZoom();

 private:
  void onPressed(int frame);
  void onMoved(int frame, double x);
  void onReleased(int frame);
  void showButtons(bool on);

  LogViewController& m_views;
  bool m_dragging = false;  // a frame is held by the mouse
};

}  // namespace views
