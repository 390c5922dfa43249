// The rules of window mode's two frames: initial places, accepted moves, selection and zoom rows.
#pragma once

#include "session/row_span.h"

namespace views {

using FramePositions = session::FramePositions;
using RowSpan = session::RowSpan;

// A tenth of the rows in from each end: with 1001 rows, 100 and 900.
FramePositions initialFrames(int rowCount);

// A frame may not reach the other one nor leave the rows: the left one stays in (0, right),
// the right one in (left, rowCount - 1).
bool frameMoveAccepted(int frame, double newPosition, const FramePositions& frames, int rowCount);

using session::selectionRows;
using session::zoomRows;

}  // namespace views
