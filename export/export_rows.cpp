#include "export/export_rows.h"

#include <algorithm>

namespace exporting {

views::RowSpan exportedRows(int rowCount, const std::optional<views::FramePositions>& window) {
  if (!window) return {0, rowCount - 1};
  // The same rounding as the zoom range.
  const views::RowSpan rows = views::zoomRows(*window);
  return {std::max(rows.first, 0), std::min(rows.last, rowCount - 1)};
}

}  // namespace exporting
