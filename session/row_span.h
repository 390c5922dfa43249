// A range of rows, both ends included: the zoom range, the window selection.
#pragma once

namespace session {

struct RowSpan {
  int first = 0;
  int last = 0;
  bool operator==(const RowSpan&) const = default;
};

}  // namespace session
