#include "m4_decimation.h"

#include "pixel_canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace views {

namespace {

// One formula for a sample's x everywhere, so the runs and the drawn vertices agree to the bit.
inline double sampleX(int index, int firstIndex, double x0, double dx) {
  return x0 + double(index - firstIndex) * dx;
}

// Lowest and highest of n >= 1 values; NaN is passed over. This loop reads every sample of every
// channel, so it uses vector min/max where the processor has them (every x86-64 has SSE2).
std::pair<float, float> extremes(const float* values, int n) {
  float lo = values[0];
  float hi = values[0];
  int i = 1;
#if defined(__SSE2__) || defined(_M_X64)
  if (n >= 9) {
    __m128 lo4 = _mm_set1_ps(lo);
    __m128 hi4 = lo4;
    __m128 lo4b = lo4;
    __m128 hi4b = lo4;
    for (; i + 8 <= n; i += 8) {
      const __m128 a = _mm_loadu_ps(values + i);
      const __m128 b = _mm_loadu_ps(values + i + 4);
      // The second operand is returned when either is NaN: the running extreme.
      lo4 = _mm_min_ps(a, lo4);
      hi4 = _mm_max_ps(a, hi4);
      lo4b = _mm_min_ps(b, lo4b);
      hi4b = _mm_max_ps(b, hi4b);
    }
    alignas(16) float los[4];
    alignas(16) float his[4];
    _mm_store_ps(los, _mm_min_ps(lo4, lo4b));
    _mm_store_ps(his, _mm_max_ps(hi4, hi4b));
    for (int j = 0; j < 4; ++j) {
      lo = los[j] < lo ? los[j] : lo;
      hi = his[j] > hi ? his[j] : hi;
    }
  }
#endif
  for (; i < n; ++i) {
    lo = values[i] < lo ? values[i] : lo;
    hi = values[i] > hi ? values[i] : hi;
  }
  return {lo, hi};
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

void appendM4Polyline(std::span<const float> values, const std::vector<ColumnRun>& runs, int firstIndex,
                      double x0, double dx, const ValueToPixel& toPixel, std::vector<QPointF>& out) {
  for (const ColumnRun& run : runs) {
    const double xFirst = sampleX(run.first, firstIndex, x0, dx);
    out.emplace_back(xFirst, toPixel(values[run.first]));
    const int count = run.end - run.first;
    if (count == 1) continue;
    if (count > 2) {
      const auto [lo, hi] = extremes(values.data() + run.first, count);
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
