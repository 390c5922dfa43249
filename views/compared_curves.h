// A second flight's curves on the first flight's row axis: where its rows fall, and their decimated polylines.
#pragma once

#include "logdata/channel_series.h"
#include "m4_decimation.h"

#include <QPointF>
#include <memory>
#include <vector>

namespace analysis {
class FlightClock;
}
namespace logdata {
class ColumnTable;
class LogStore;
}  // namespace logdata

namespace views {

struct GraphChannel;

// The second flight as the graph draws it over the first: per channel of the first (same order),
// the second's values of the channel of that name (empty: the second has none), and per row of the
// second the (fractional) row of the first it lines up with, NaN where nothing does.
struct ComparedCurves {
  std::vector<logdata::ChannelSeries> values;
  std::shared_ptr<const std::vector<float>> places;
};

// Row by row of the second log: the time on the first's clock its time lines up with (its time
// minus the offset), placed between the two rows of the first around it. Times before the first
// row or after the last one of the first lie off its axis (NaN).
std::shared_ptr<const std::vector<float>> placesOnFirstAxis(const analysis::FlightClock& first,
                                                            const analysis::FlightClock& second, double offsetSeconds,
                                                            int secondRows);

ComparedCurves comparedCurves(const std::vector<GraphChannel>& firstChannels, const logdata::LogStore& second,
                              const logdata::ColumnTable& secondTable,
                              std::shared_ptr<const std::vector<float>> places);

// The second's rows gathered by the pixel column they fall in, for every channel at once: a sample
// lies at x = xOfRow0 + place * dx. Rows without a place break the curve (the next run starts a
// new polyline); rows outside left..right (pixels) are passed over but for the one next to a
// visible row, so that the curve runs to the edge.
struct PlacedRun {
  int first = 0;  // rows [first, end), one pixel column
  int end = 0;
  bool startsPolyline = false;
};
std::vector<PlacedRun> placedRuns(const std::vector<float>& places, double xOfRow0, double dx, double left,
                                  double right);

// One channel's curve over those runs, reduced as the first's curve is: per run its first point,
// its lowest and highest value at the first point's x, and its last point.
void appendPlacedPolylines(const logdata::ChannelSeries& values, const std::vector<float>& places,
                           const std::vector<PlacedRun>& runs, double xOfRow0, double dx, const ValueToPixel& toPixel,
                           std::vector<std::vector<QPointF>>& out);
// The same with every sample a point (broken where a row has no place): the reference the
// reduced curve must match.
void appendEveryPlacedSample(const logdata::ChannelSeries& values, const std::vector<float>& places, double xOfRow0,
                             double dx, const ValueToPixel& toPixel, std::vector<std::vector<QPointF>>& out);

}  // namespace views
