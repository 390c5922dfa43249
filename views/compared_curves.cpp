/*
 * Puts a second flight's samples on the first flight's row axis and turns them into polylines.
 * Each row of the second first gets a fractional row of the first through the two clocks and the
 * offset; these places are then grouped into runs by pixel column, once for all channels, and each
 * channel's values are reduced over the same runs. The runs hold only row numbers, so the
 * polylines must be built with the places, xOfRow0 and dx the runs were made with.
 */
#include "compared_curves.h"

#include "analysis/flight_alignment.h"
#include "analysis/row_time.h"
#include "graph_renderer.h"
#include "logdata/column_table.h"
#include "logdata/log_store.h"
#include "pixel_canvas.h"

#include <algorithm>
#include <cmath>

namespace views {

// With an offset of 10 s, a row of the second at 25 s falls at 15 s on the first's clock; between
// row 3 at 14 s and row 4 at 16 s it gets place 3.5. The index k only moves forward, so both
// clocks must give their times in ascending order.
std::shared_ptr<const std::vector<float>> placesOnFirstAxis(const analysis::FlightClock& first,
                                                            const analysis::FlightClock& second, double offsetSeconds,
                                                            int secondRows) {
  // Each row starts as NaN, so every row skipped below stays without a place. A negative row count
  // gives an empty list.
  auto places = std::make_shared<std::vector<float>>(std::size_t(std::max(secondRows, 0)), NAN);
  const int firstPlaces = first.places();
  if (firstPlaces == 0 || !std::isfinite(offsetSeconds)) return places;
  // The second's rows in time order walk the first's rows in time order once.
  int k = 0;
  for (int p = 0; p < second.places(); ++p) {
    const int row = second.rowAt(p);
    if (row < 0 || row >= secondRows) continue;
    const double t = second.timeAt(p) - offsetSeconds;
    if (t < first.timeAt(0) || t > first.timeAt(firstPlaces - 1)) continue;
    while (k + 1 < firstPlaces && first.timeAt(k + 1) <= t) ++k;
    // No later place is left to interpolate towards, so the row takes the last one as it is.
    if (k + 1 >= firstPlaces) {
      (*places)[std::size_t(row)] = float(first.rowAt(k));
      continue;
    }
    const double t0 = first.timeAt(k), t1 = first.timeAt(k + 1);
    const double r0 = first.rowAt(k), r1 = first.rowAt(k + 1);
    // Equal times would divide by zero; the earlier row is taken then.
    const double share = t1 > t0 ? (t - t0) / (t1 - t0) : 0.0;
    (*places)[std::size_t(row)] = float(r0 + (r1 - r0) * share);
  }
  return places;
}

// A channel the second lacks, or whose column lies past its layout, gets an empty series and not a
// gap, so that index i means the same channel in both lists.
ComparedCurves comparedCurves(const std::vector<GraphChannel>& firstChannels, const logdata::LogStore& second,
                              const logdata::ColumnTable& secondTable,
                              std::shared_ptr<const std::vector<float>> places) {
  ComparedCurves curves;
  curves.places = std::move(places);
  for (const GraphChannel& channel : firstChannels) {
    const int column = analysis::columnNamed(secondTable, channel.name);
    curves.values.push_back(column >= 0 && column < second.layout().columnCount ? second.series(column)
                                                                                : logdata::ChannelSeries());
  }
  return curves;
}

std::vector<PlacedRun> placedRuns(const std::vector<float>& places, double xOfRow0, double dx, double left,
                                  double right) {
  std::vector<PlacedRun> runs;
  bool open = false;
  // Carried over to the next run that is added, so the mark falls on the first visible run after a
  // break. With rows 0 to 5 and no place for row 2, the runs that begin at rows 0 and 3 are
  // marked.
  bool pendingStart = true;
  int column = 0;
  const auto xOf = [&](int row) { return xOfRow0 + double(places[std::size_t(row)]) * dx; };
  const auto add = [&](int row) {
    const int c = pixelOf(xOf(row));
    // The row must also follow directly on the run's last one, because a run is a plain range of
    // rows. open is true only once a run exists, which makes back() valid.
    if (open && c == column && runs.back().end == row) {
      ++runs.back().end;
      return;
    }
    runs.push_back({row, row + 1, pendingStart});
    pendingStart = false;
    open = true;
    column = c;
  };
  const auto endPolyline = [&] {
    open = false;
    pendingStart = true;
  };
  bool previousPlaced = false, previousInside = false;
  for (int row = 0; row < int(places.size()); ++row) {
    if (!std::isfinite(places[std::size_t(row)])) {
      endPolyline();
      previousPlaced = false;
      continue;
    }
    const double x = xOf(row);
    const bool inside = x >= left - 1 && x <= right + 1;
    if (inside) {
      // Coming in from outside, the row before is added first so that the line crosses the edge. A
      // single outside row between two visible ones therefore appears twice, ending one polyline
      // and starting the next.
      if (previousPlaced && !previousInside) add(row - 1);
      add(row);
    } else if (previousPlaced && previousInside) {
      // Out past the edge: the segment to here ends the polyline.
      add(row);
      endPolyline();
    }
    previousPlaced = true;
    previousInside = inside;
  }
  return runs;
}

void appendPlacedPolylines(const logdata::ChannelSeries& values, const std::vector<float>& places,
                           const std::vector<PlacedRun>& runs, double xOfRow0, double dx, const ValueToPixel& toPixel,
                           std::vector<std::vector<QPointF>>& out) {
  std::vector<QPointF> polyline;
  const auto flush = [&] {
    // One point makes no line and is dropped. The clear() also puts the vector back into a known
    // state after the move.
    if (polyline.size() >= 2) out.push_back(std::move(polyline));
    polyline.clear();
  };
  const auto xOf = [&](int row) { return xOfRow0 + double(places[std::size_t(row)]) * dx; };
  for (const PlacedRun& run : runs) {
    // The second's series may be shorter than its places. An empty one stops at the first run and
    // adds nothing.
    if (run.end > values.size()) break;
    if (run.startsPolyline) flush();
    appendReducedRun(values, run.first, run.end, xOf, toPixel, polyline);
  }
  flush();
}

void appendEveryPlacedSample(const logdata::ChannelSeries& values, const std::vector<float>& places, double xOfRow0,
                             double dx, const ValueToPixel& toPixel, std::vector<std::vector<QPointF>>& out) {
  std::vector<QPointF> polyline;
  const int rows = std::min(values.size(), int(places.size()));
  for (int row = 0; row < rows; ++row) {
    const float place = places[std::size_t(row)];
    if (std::isfinite(place)) {
      polyline.emplace_back(xOfRow0 + double(place) * dx, toPixel(values.at(row)));
      continue;
    }
    if (polyline.size() >= 2) out.push_back(std::move(polyline));
    polyline.clear();
  }
  if (polyline.size() >= 2) out.push_back(std::move(polyline));
}

}  // namespace views
