// Rows of the open log: a range of them (both ends included) and the window mode's two frames.
#pragma once

namespace session {

struct RowSpan {
  int first = 0;
  int last = 0;
  bool operator==(const RowSpan&) const = default;
};

// Left and right frame positions in rows (fractional while dragged).
struct FramePositions {
  double left = 0;
  double right = 0;
};

// The window selection as whole rows: both positions rounded down.
RowSpan selectionRows(const FramePositions& frames);
// The zoom range: both positions rounded to the nearest row, halves to even.
RowSpan zoomRows(const FramePositions& frames);

}  // namespace session
