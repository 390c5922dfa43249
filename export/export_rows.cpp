/*
 * Turns window mode's frames, when given, into a row span cut to the log.
 */
#include "export/export_rows.h"

#include "session/log_session.h"

#include <algorithm>

namespace exporting {

session::RowSpan exportedRows(int rowCount, const std::optional<session::FramePositions>& window) {
  if (!window) return {0, rowCount - 1};
  // The same rounding as the zoom range.
  const session::RowSpan rows = session::zoomRows(*window);
  // In a log of 100 rows, a last row of 120 becomes 99.
  return {std::max(rows.first, 0), std::min(rows.last, rowCount - 1)};
}

std::optional<session::FramePositions> windowFramesOf(const session::LogSession& log) {
  if (!log.windowModeOn()) return std::nullopt;
  return log.frames();
}

}  // namespace exporting
