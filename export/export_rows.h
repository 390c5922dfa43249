// The rows the spreadsheet export and the list print take: the window selection, else the whole log.
#pragma once

#include "views/window_frames.h"

#include <optional>

namespace exporting {

// With the frames of window mode: from the left frame's row to the right frame's row, each
// rounded to the nearest row (halves to even) and kept inside the log; otherwise 0..rowCount - 1.
// first > last when there is no row.
views::RowSpan exportedRows(int rowCount, const std::optional<views::FramePositions>& window);

}  // namespace exporting
