#include "m4_decimation.h"

#include "pixel_canvas.h"

#include <algorithm>
#include <cmath>

namespace views {

namespace {

// One formula for a sample's x everywhere, so the runs and the drawn vertices agree to the bit.
inline double sampleX(int index, int firstIndex, double x0, double dx) { return x0 + double(index - firstIndex) * dx; }

}  // namespace

double ValueToPixel::operator()(float value) const {
  const double y = origin + (double(value) - base) * factor;
  if (std::isnan(y)) return origin;
  return std::clamp(y, lowLimit, highLimit);
}

std::vector<ColumnRun> columnRuns(int firstIndex, int lastIndex, double x0, double dx) {
  std::vector<ColumnRun> runs;
  if (lastIndex < firstIndex) return runs;
  auto columnOf = [&](int i) { return pixelOf(sampleX(i, firstIndex, x0, dx)); };
  if (!(dx > 0)) {
    runs.push_back({firstIndex, lastIndex + 1});
    return runs;
  }
  // x grows with the index, so each run ends where the next column begins: found from the
  // column's edge and then checked with the very formula that places the samples.
  int first = firstIndex;
  while (first <= lastIndex) {
    const int column = columnOf(first);
    const double nextEdge = std::ceil((column + 1 - x0) / dx) + firstIndex;
    int end = int(std::clamp(nextEdge, double(first + 1), double(lastIndex + 1)));
    while (end > first + 1 && columnOf(end - 1) > column) --end;
    while (end <= lastIndex && columnOf(end) == column) ++end;
    runs.push_back({first, end});
    first = end;
  }
  return runs;
}

void appendM4Polyline(const logdata::ChannelSeries& values, const std::vector<ColumnRun>& runs, int firstIndex,
                      double x0, double dx, const ValueToPixel& toPixel, std::vector<QPointF>& out) {
  const auto xOf = [&](int i) { return sampleX(i, firstIndex, x0, dx); };
  for (const ColumnRun& run : runs) appendReducedRun(values, run.first, run.end, xOf, toPixel, out);
}

void appendFullPolyline(const logdata::ChannelSeries& values, int firstIndex, int lastIndex, double x0, double dx,
                        const ValueToPixel& toPixel, std::vector<QPointF>& out) {
  // Decoded a chunk's worth at a time.
  float decoded[logdata::kSeriesChunkRows];
  for (int from = firstIndex; from <= lastIndex; from += logdata::kSeriesChunkRows) {
    const int to = std::min(lastIndex + 1, from + logdata::kSeriesChunkRows);
    values.copyTo(from, to, decoded);
    for (int i = from; i < to; ++i) out.emplace_back(sampleX(i, firstIndex, x0, dx), toPixel(decoded[i - from]));
  }
}

}  // namespace views
