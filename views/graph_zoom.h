// The graph's zoom by the mouse: the session's zoom range after a wheel notch or a drag.
#pragma once

#include "session/row_span.h"

#include <optional>

namespace views {

// The fewest rows the wheel zooms in to.
inline constexpr int kFewestZoomRows = 10;

// The zoom range as the graph spans it: first .. last - 1 (the whole log: {0, rowCount}).
// After `steps` wheel notches about `pointerRow` (each one shows 0.8 of the rows, or 1.25 times
// them when negative), the rows under the pointer staying put; nullopt once it spans the whole log.
std::optional<session::RowSpan> wheelZoomRange(session::RowSpan shown, int rowCount, double pointerRow, double steps);
// The zoom range across rows first..last of a drag, kept inside the log with its length;
// nullopt when it spans the whole log.
std::optional<session::RowSpan> pannedZoomRange(double first, double last, int rowCount);

}  // namespace views
