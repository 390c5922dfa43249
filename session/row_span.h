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

}  // namespace session
