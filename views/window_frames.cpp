#include "window_frames.h"

#include "core/utilities.h"

#include <cmath>

namespace views {

FramePositions initialFrames(int rowCount) {
  const double last = rowCount - 1;
  const double tenth = last / 10;
  return {tenth, last - tenth};
}

bool frameMoveAccepted(int frame, double newPosition, const FramePositions& frames, int rowCount) {
  if (frame == 0) return newPosition > 0 && newPosition < frames.right;
  return newPosition > frames.left && newPosition < rowCount - 1;
}

RowSpan selectionRows(const FramePositions& frames) {
  return {int(std::floor(frames.left)), int(std::floor(frames.right))};
}

RowSpan zoomRows(const FramePositions& frames) {
  return {int(core::roundHalfEven(frames.left)), int(core::roundHalfEven(frames.right))};
}

}  // namespace views
