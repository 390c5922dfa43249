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

std::shared_ptr<const std::vector<float>> placesOnFirstAxis(const analysis::FlightClock& first,
                                                           const analysis::FlightClock& second, double offsetSeconds,
                                                           int secondRows) {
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
    if (k + 1 >= firstPlaces) {
      (*places)[std::size_t(row)] = float(first.rowAt(k));
      continue;
    }
    const double t0 = first.timeAt(k), t1 = first.timeAt(k + 1);
    const double r0 = first.rowAt(k), r1 = first.rowAt(k + 1);
    const double share = t1 > t0 ? (t - t0) / (t1 - t0) : 0.0;
    (*places)[std::size_t(row)] = float(r0 + (r1 - r0) * share);
  }
  return places;
}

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

namespace {

// Gathers the samples of one pixel column and writes the points that light it.
class ColumnReducer {
 public:
  explicit ColumnReducer(std::vector<QPointF>& out) : m_out(out) {}
  void add(double x, double y) {
    const int column = pixelOf(x);
    if (m_open && column == m_column) {
      m_low = std::min(m_low, y);
      m_high = std::max(m_high, y);
      m_last = QPointF(x, y);
      return;
    }
    flush();
    m_open = true;
    m_column = column;
    m_first = m_last = QPointF(x, y);
    m_low = m_high = y;
  }
  void flush() {
    if (!m_open) return;
    m_out.push_back(m_first);
    if (m_low != m_high) {
      m_out.push_back(QPointF(m_first.x(), m_low));
      m_out.push_back(QPointF(m_first.x(), m_high));
    }
    if (m_last != m_first) m_out.push_back(m_last);
    m_open = false;
  }

 private:
  std::vector<QPointF>& m_out;
  bool m_open = false;
  int m_column = 0;
  QPointF m_first, m_last;
  double m_low = 0, m_high = 0;
};

}  // namespace

void appendPlacedPolylines(const logdata::ChannelSeries& values, const std::vector<float>& places, double xOfRow0,
                           double dx, double left, double right, const ValueToPixel& toPixel,
                           std::vector<std::vector<QPointF>>& out, bool reduce) {
  const int rows = std::min(values.size(), int(places.size()));
  constexpr int kBlock = 4096;
  float block[kBlock];
  std::vector<QPointF> piece;
  ColumnReducer reducer(piece);
  bool havePrevious = false;  // the row before had a point (inside or outside)
  bool previousInside = false;
  QPointF previous;
  auto endPiece = [&] {
    reducer.flush();
    if (piece.size() >= 2) out.push_back(std::move(piece));
    piece.clear();
  };
  for (int start = 0; start < rows; start += kBlock) {
    const int end = std::min(start + kBlock, rows);
    values.copyTo(start, end, block);
    for (int row = start; row < end; ++row) {
      const float place = places[std::size_t(row)];
      const float value = block[row - start];
      if (!std::isfinite(place)) {
        endPiece();
        havePrevious = false;
        continue;
      }
      const QPointF p(xOfRow0 + double(place) * dx, toPixel(value));
      if (!reduce) {
        piece.push_back(p);
        continue;
      }
      const bool inside = p.x() >= left - 1 && p.x() <= right + 1;
      if (inside) {
        if (havePrevious && !previousInside) reducer.add(previous.x(), previous.y());
        reducer.add(p.x(), p.y());
      } else if (havePrevious && previousInside) {
        // Out past the edge: the segment to here ends the piece.
        reducer.add(p.x(), p.y());
        endPiece();
      }
      havePrevious = true;
      previousInside = inside;
      previous = p;
    }
  }
  endPiece();
}

}  // namespace views
