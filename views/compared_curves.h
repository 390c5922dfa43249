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

// The second's curve of one channel as polylines (broken where a row has no place),
// reduced per pixel column as the first's curve is: first point, lowest and highest, last point.
// A sample lies at x = xOfRow0 + place * dx; samples outside left..right (pixels) are passed
// over but for the one next to a visible sample, so that the curve runs to the edge. Unreduced
// (`reduce` false), every sample is a point: the reference the reduced curve must match.
void appendPlacedPolylines(const logdata::ChannelSeries& values, const std::vector<float>& places, double xOfRow0,
                           double dx, double left, double right, const ValueToPixel& toPixel,
                           std::vector<std::vector<QPointF>>& out, bool reduce = true);

}  // namespace views
