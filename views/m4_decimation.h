// Per-pixel-column reduction of a long curve to the few points that light the same pixels.
#pragma once

#include "logdata/channel_series.h"

#include <QPointF>
#include <vector>

namespace views {

// The samples whose x falls into one pixel column: indices [first, end) of the curve.
struct ColumnRun {
  int first = 0;
  int end = 0;
};

// Splits the samples firstIndex..lastIndex, placed at x(i) = x0 + (i - firstIndex) * dx with
// dx >= 0, into runs of equal floor(x): the pixel column a point falls in.
std::vector<ColumnRun> columnRuns(int firstIndex, int lastIndex, double x0, double dx);

// Maps a sample value to a pixel row; must be monotonic so that the extremes stay extremes.
struct ValueToPixel {
  double origin = 0;  // pixel y = origin + (value - base) * factor
  double base = 0;
  double factor = 1;
  double lowLimit = -1e7;  // keeps wild values in the rasteriser's safe range
  double highLimit = 1e7;
  double operator()(float value) const;
};

// The points one run of samples [first, end) reduces to: its first point, a vertical stroke through
// its lowest and highest value at the first point's x, and its last point; xOf(i) places sample i.
template <typename XOf>
void appendReducedRun(const logdata::ChannelSeries& values, int first, int end, const XOf& xOf,
                      const ValueToPixel& toPixel, std::vector<QPointF>& out) {
  const double xFirst = xOf(first);
  out.emplace_back(xFirst, toPixel(values.at(first)));
  const int count = end - first;
  if (count == 1) return;
  if (count > 2) {
    const logdata::ChannelSeries::Extremes e = values.extremes(first, end);
    out.emplace_back(xFirst, toPixel(e.lowest));
    out.emplace_back(xFirst, toPixel(e.highest));
  }
  out.emplace_back(xOf(end - 1), toPixel(values.at(end - 1)));
}

// Appends the polyline of the curve reduced per run: its first point, a vertical stroke through
// the lowest and highest value of the run (at the first point's x), and its last point. Every
// run's points share its column and the joins between runs are the curve's own segments, so on a
// PixelCanvas the reduced polyline lights exactly the pixels of the full one.
// x(i) as for columnRuns; values[i] is the sample of index i.
void appendM4Polyline(const logdata::ChannelSeries& values, const std::vector<ColumnRun>& runs, int firstIndex,
                      double x0, double dx, const ValueToPixel& toPixel, std::vector<QPointF>& out);

// The same curve with every sample: the reference the reduced curve must match.
void appendFullPolyline(const logdata::ChannelSeries& values, int firstIndex, int lastIndex, double x0, double dx,
                        const ValueToPixel& toPixel, std::vector<QPointF>& out);

}  // namespace views
