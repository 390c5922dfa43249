#include "map_renderer.h"

#include "core/twips.h"
#include "parallel_jobs.h"
#include "pixel_canvas.h"
#include "logdata/log_store.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace views {

namespace {

constexpr double kMargin = 0.05;
// Near the poles the cosine vanishes; a floor keeps the frame finite.
constexpr double kMinLonFactor = 0.01;

}  // namespace

bool hasFix(const logdata::LogStore& store, int row) {
  return store.longitude(row) != 0 && store.latitude(row) != 0;
}

GeoPoint fixOf(const logdata::LogStore& store, int row) { return {store.longitude(row), store.latitude(row)}; }

std::optional<MapScale> computeMapScale(const logdata::TrackBounds& bounds, const QSizeF& panel) {
  if (!bounds.valid || !(panel.width() > 0) || !(panel.height() > 0)) return std::nullopt;
  const double middleLat = (bounds.minLat + bounds.maxLat) / 2;
  const double factor = std::max(std::cos(middleLat * std::numbers::pi / 180.0), kMinLonFactor);

  double xMin = bounds.minLon * factor;
  double xMax = bounds.maxLon * factor;
  double yMin = bounds.minLat;
  double yMax = bounds.maxLat;
  // Each margin uses the edges already widened, so the far margins are 5 % of the widened span.
  xMin -= (xMax - xMin) * kMargin;
  xMax += (xMax - xMin) * kMargin;
  yMin -= (yMax - yMin) * kMargin;
  yMax += (yMax - yMin) * kMargin;

  const double aspect = panel.width() / panel.height();
  double xSpan = 0;
  double ySpan = 0;
  if ((xMax - xMin) / aspect < (yMax - yMin)) {
    ySpan = yMax - yMin;
    xSpan = ySpan * aspect;
  } else {
    xSpan = xMax - xMin;
    ySpan = xSpan / aspect;
  }
  if (xSpan == 0 && ySpan == 0) {
    // All fixes on one point. Magnitudes keep east to the right and north up in every hemisphere.
    xSpan = 1.1 * std::abs(xMin);
    ySpan = 1.1 * std::abs(yMin);
  }
  if (xMin == 0 || yMax == 0) return std::nullopt;
  return MapScale{xMin, yMax, xSpan, ySpan, factor};
}

QPointF mapToPixel(const MapScale& scale, const QRectF& target, const GeoPoint& point) {
  return {target.left() + (point.lon * scale.lonFactor - scale.left) / scale.width * target.width(),
          target.top() + (scale.top - point.lat) / scale.height * target.height()};
}

GeoPoint pixelToMap(const MapScale& scale, const QRectF& target, const QPointF& pixel) {
  const double x = scale.left + (pixel.x() - target.left()) / target.width() * scale.width;
  const double y = scale.top - (pixel.y() - target.top()) / target.height() * scale.height;
  return {x / scale.lonFactor, y};
}

namespace {

// A big track is drawn in parts side by side; a small one in one go.
constexpr int kRowsPerPart = 65536;
constexpr unsigned kMaxThreads = 8;

// The linear maps of mapToPixel, worked out once for a million rows.
struct TrackToCanvas {
  double xFactor, xOffset, yFactor, yOffset;
  TrackToCanvas(const MapScale& scale, const QRectF& plot)
      : xFactor(scale.lonFactor / scale.width * plot.width()),
        xOffset(plot.left() - scale.left / scale.width * plot.width()),
        yFactor(-plot.height() / scale.height),
        yOffset(plot.top() + scale.top / scale.height * plot.height()) {}
  QPointF operator()(double lon, double lat) const { return {lon * xFactor + xOffset, lat * yFactor + yOffset}; }
};

// Draws the segments that end on the fixes of rows from..to, the first one starting at the last
// fix before `from` (down to row `floor`). A segment is drawn between the pixels its ends fall
// in, so a fix in the pixel of the last drawn one adds nothing: it is passed over.
void drawTrackPart(PixelCanvas& canvas, PixelCanvas::Ink ink, const TrackToCanvas& toCanvas,
                   const logdata::LogStore& store, int floor, int from, int to) {
  std::optional<QPointF> last;
  for (int r = from - 1; r >= floor; --r) {
    if (hasFix(store, r)) {
      last = toCanvas(store.longitude(r), store.latitude(r));
      break;
    }
  }
  int lastColumn = last ? pixelOf(std::clamp(last->x(), -1e7, 1e7)) : 0;
  int lastRow = last ? pixelOf(std::clamp(last->y(), -1e7, 1e7)) : 0;
  for (int r = from; r <= to; ++r) {
    const double lon = store.longitude(r);
    const double lat = store.latitude(r);
    if (lon == 0 || lat == 0) continue;
    const QPointF p = toCanvas(lon, lat);
    const int column = pixelOf(std::clamp(p.x(), -1e7, 1e7));
    const int row = pixelOf(std::clamp(p.y(), -1e7, 1e7));
    if (last) {
      if (column == lastColumn && row == lastRow) continue;
      canvas.sharedLine(*last, p, ink);
    }
    last = p;
    lastColumn = column;
    lastRow = row;
  }
}

}  // namespace

void drawMapTrack(QPainter& painter, const QRectF& target, const MapScale& scale, const logdata::LogStore& store,
                  int from, int to, const QColor& colour) {
  from = std::max(from, 0);
  to = std::min(to, store.rowCount() - 1);
  if (to <= from) return;
  PixelCanvas canvas(painter, target);
  const PixelCanvas::Ink ink = canvas.ink(colour);
  const TrackToCanvas toCanvas(scale, canvas.plot());
  // The track has a single colour, so parts of it can be drawn side by side on several threads.
  const int rows = to - from + 1;
  const int parts = std::clamp(rows / kRowsPerPart, 1, int(kMaxThreads));
  const int partRows = (rows + parts - 1) / parts;
  runJobs(parts, kMaxThreads, [&](int part) {
    const int start = from + part * partRows;
    drawTrackPart(canvas, ink, toCanvas, store, from, start, std::min(start + partRows - 1, to));
  });
  canvas.paintOnto(painter);
}

MapMarkers mapMarkers(const logdata::LogStore& store, int from, int to) {
  from = std::max(from, 0);
  to = std::min(to, store.rowCount() - 1);
  MapMarkers markers;
  for (int r = from; r <= to; ++r) {
    if (hasFix(store, r)) {
      markers.start = fixOf(store, r);
      break;
    }
  }
  for (int r = to; r >= from; --r) {
    if (hasFix(store, r)) {
      markers.end = fixOf(store, r);
      break;
    }
  }
  return markers;
}

std::optional<GeoPoint> currentPoint(const logdata::LogStore& store, int row) {
  if (!hasFix(store, row)) return std::nullopt;
  return fixOf(store, row);
}

QRectF markerRect(const QPointF& centre) {
  const double size = core::twipsToPixels(kMarkerTwips);
  return {centre.x() - size / 2, centre.y() - size / 2, size, size};
}

void drawMapMarker(QPainter& painter, const QPointF& centre, const QColor& colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(colour, 0));
  painter.setBrush(colour);
  painter.drawEllipse(markerRect(centre));
  painter.restore();
}

}  // namespace views
