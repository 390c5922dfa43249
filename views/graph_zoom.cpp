#include "graph_zoom.h"

#include <algorithm>
#include <cmath>

namespace views {

namespace {

constexpr double kNotchFactor = 0.8;

// Rows a..b (b exclusive, as the zoom range) moved inside 0..rowCount without changing length.
std::optional<session::RowSpan> insideLog(double a, double b, int rowCount) {
  const int length = int(std::lround(b - a));
  if (length >= rowCount) return std::nullopt;
  const int first = std::clamp(int(std::lround(a)), 0, rowCount - length);
  return session::RowSpan{first, first + length};
}

}  // namespace

std::optional<session::RowSpan> wheelZoomRange(session::RowSpan shown, int rowCount, double pointerRow, double steps) {
  if (rowCount < 2) return std::nullopt;
  const double a = shown.first;
  const double b = shown.last;
  const double p = std::clamp(pointerRow, a, b);
  const double factor = std::pow(kNotchFactor, steps);
  const double fewest = std::min(kFewestZoomRows, rowCount);
  const double length = std::max((b - a) * factor, fewest);
  // The pointer's share of the rows stays the same on either side of it.
  const double share = b > a ? (p - a) / (b - a) : 0.5;
  const double first = p - share * length;
  return insideLog(first, first + length, rowCount);
}

std::optional<session::RowSpan> pannedZoomRange(double first, double last, int rowCount) {
  if (rowCount < 2) return std::nullopt;
  // The graph spans first..last; the zoom range ends one row past its last row.
  return insideLog(first, last + 1, rowCount);
}

}  // namespace views
