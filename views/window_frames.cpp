/*
 * Places the two frames and vets their moves in fractional rows; strict comparisons keep a moved
 * frame off the other one and off the end rows.
 */
#include "window_frames.h"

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

}  // namespace views
