// The rows the spreadsheet export and the list print take: the window selection, else the whole log.
#pragma once

#include "session/row_span.h"

#include <optional>

namespace session {
class LogSession;
}

namespace exporting {

// With the frames of window mode: from the left frame's row to the right frame's row, each
// rounded to the nearest row (halves to even) and kept inside the log; otherwise 0..rowCount - 1.
// first > last when there is no row.
session::RowSpan exportedRows(int rowCount, const std::optional<session::FramePositions>& window);

// The frames of the session's window mode while it is on; nothing otherwise.
std::optional<session::FramePositions> windowFramesOf(const session::LogSession& log);

}  // namespace exporting
