#include "map_renderer.h"

#include "core/twips.h"
#include "device_pixels.h"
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

void drawMapTrack(QPainter& painter, const QRectF& target, const MapScale& scale, const logdata::LogStore& store,
                  int from, int to, const QColor& colour) {
  from = std::max(from, 0);
  to = std::min(to, store.rowCount() - 1);
  if (to <= from) return;
  painter.save();
  const QRectF device = switchToDevicePixels(painter, target);
  painter.setClipRect(device, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  painter.setRenderHint(QPainter::Antialiasing, false);

  std::vector<QPointF> points;
  double lastColumn = 0;
  double lastRow = 0;
  std::optional<QPointF> pending;  // the newest fix, held back while it shares the last pixel
  for (int r = from; r <= to; ++r) {
    const double lon = store.longitude(r);
    const double lat = store.latitude(r);
    if (lon == 0 || lat == 0) continue;
    const QPointF p = mapToPixel(scale, device, GeoPoint{lon, lat});
    const double column = std::floor(p.x());
    const double row = std::floor(p.y());
    if (!points.empty() && column == lastColumn && row == lastRow) {
      pending = p;
      continue;
    }
    points.push_back(p);
    lastColumn = column;
    lastRow = row;
    pending.reset();
  }
  // The line ends on the last fix itself, where the end marker sits.
  if (pending) points.push_back(*pending);
  if (points.size() >= 2) {
    painter.setPen(QPen(colour, 0));
    painter.drawPolyline(points.data(), int(points.size()));
  }
  painter.restore();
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
