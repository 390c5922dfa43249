#include "m4_decimation.h"

#include <algorithm>
#include <cmath>

namespace views {

namespace {

// One formula for a sample's x everywhere, so the runs and the drawn vertices agree to the bit.
inline double sampleX(int index, int firstIndex, double x0, double dx) {
  return x0 + double(index - firstIndex) * dx;
}

}  // namespace

double ValueToPixel::operator()(float value) const {
  const double y = origin + (double(value) - base) * factor;
  if (std::isnan(y)) return origin;
  return std::clamp(y, lowLimit, highLimit);
}

std::vector<ColumnRun> columnRuns(int firstIndex, int lastIndex, double x0, double dx) {
  std::vector<ColumnRun> runs;
  if (lastIndex < firstIndex) return runs;
  double column = std::floor(sampleX(firstIndex, firstIndex, x0, dx));
  ColumnRun run{firstIndex, firstIndex + 1};
  for (int i = firstIndex + 1; i <= lastIndex; ++i) {
    const double c = std::floor(sampleX(i, firstIndex, x0, dx));
    if (c == column) {
      run.end = i + 1;
      continue;
    }
    runs.push_back(run);
    run = ColumnRun{i, i + 1};
    column = c;
  }
  runs.push_back(run);
  return runs;
}

void appendM4Polyline(std::span<const float> values, const std::vector<ColumnRun>& runs, int firstIndex,
                      double x0, double dx, const ValueToPixel& toPixel, std::vector<QPointF>& out) {
  for (const ColumnRun& run : runs) {
    const double xFirst = sampleX(run.first, firstIndex, x0, dx);
    out.emplace_back(xFirst, toPixel(values[run.first]));
    const int count = run.end - run.first;
    if (count == 1) continue;
    if (count > 2) {
      // Branch-free extremes so the compiler can keep this loop tight: it sees every sample.
      const float* data = values.data();
      float lo = data[run.first];
      float hi = lo;
      for (int i = run.first + 1; i < run.end; ++i) {
        const float v = data[i];
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
      }
      out.emplace_back(xFirst, toPixel(lo));
      out.emplace_back(xFirst, toPixel(hi));
    }
    const int last = run.end - 1;
    out.emplace_back(sampleX(last, firstIndex, x0, dx), toPixel(values[last]));
  }
}

void appendFullPolyline(std::span<const float> values, int firstIndex, int lastIndex, double x0, double dx,
                        const ValueToPixel& toPixel, std::vector<QPointF>& out) {
  for (int i = firstIndex; i <= lastIndex; ++i) out.emplace_back(sampleX(i, firstIndex, x0, dx), toPixel(values[i]));
}

}  // namespace views
