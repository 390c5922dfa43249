/*
 * Turns fractional frame positions into whole rows: frames at 2.5 and 3.5 select rows 2..3 but
 * zoom to 2..4.
 */
#include "session/row_span.h"

#include "core/utilities.h"

#include <cmath>

namespace session {

RowSpan selectionRows(const FramePositions& frames) {
  return {int(std::floor(frames.left)), int(std::floor(frames.right))};
}

RowSpan zoomRows(const FramePositions& frames) {
  return {int(core::roundHalfEven(frames.left)), int(core::roundHalfEven(frames.right))};
}

}  // namespace session
