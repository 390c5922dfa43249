// Draws the GPS track of the open log into any painter, and maps between pixels and positions.
#pragma once

#include "colour_number.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

class QPainter;

namespace logdata {
class LogStore;
struct TrackBounds;
}  // namespace logdata

namespace views {

// A position in decimal degrees; a coordinate of exactly 0 means "no fix".
struct GeoPoint {
  double lon = 0;
  double lat = 0;
  bool operator==(const GeoPoint&) const = default;
};

// A row has a fix when both of its coordinates are non-zero.
bool hasFix(const logdata::LogStore& store, int row);
GeoPoint fixOf(const logdata::LogStore& store, int row);

// The map's frame, fixed at load: longitude is multiplied by lonFactor (the cosine of the track's
// middle latitude) so that a metre east and a metre north take the same length on screen.
struct MapScale {
  double left = 0;    // scaled longitude on the left edge
  double top = 0;     // latitude on the top edge
  double width = 1;   // scaled longitude across the panel
  double height = 1;  // latitude down the panel (positive: latitude falls downwards)
  double lonFactor = 1;
};

// The frame for the track's bounds on a panel of this size (any unit: only its aspect counts):
// 5 % margins, the longer side decides, anchored at the top-left. None when the log has no fix,
// when the panel is empty, or when the widened left or top edge is exactly 0.
std::optional<MapScale> computeMapScale(const logdata::TrackBounds& bounds, const QSizeF& panel);

QPointF mapToPixel(const MapScale& scale, const QRectF& target, const GeoPoint& point);
GeoPoint pixelToMap(const MapScale& scale, const QRectF& target, const QPointF& pixel);

// Draws the track of the rows from..to (both included) in the colour, joining each fix to the
// previous one; rows without a fix are passed over without breaking the line. Aliased lines one
// device pixel wide; fixes that fall into the pixel of the last drawn one are passed over.
void drawMapTrack(QPainter& painter, const QRectF& target, const MapScale& scale, const logdata::LogStore& store,
                  int from, int to, const QColor& colour);

// Start and end of the track drawn for from..to: its first and its last fix; none without a fix.
struct MapMarkers {
  std::optional<GeoPoint> start;
  std::optional<GeoPoint> end;
};
MapMarkers mapMarkers(const logdata::LogStore& store, int from, int to);
// The current point's fix; none when the row has no fix (or lies outside the log).
std::optional<GeoPoint> currentPoint(const logdata::LogStore& store, int row);

inline const QColor kStartMarkerColour = colourFromNumber(65280);   // green
inline const QColor kEndMarkerColour = colourFromNumber(255);        // red
inline const QColor kCurrentMarkerColour = colourFromNumber(65535);  // yellow
inline constexpr double kMarkerTwips = 150;

// The marker's circle, kMarkerTwips across, centred on a pixel position.
QRectF markerRect(const QPointF& centre);
// A filled marker circle at a pixel position (the overlays of the map widget and of prints).
void drawMapMarker(QPainter& painter, const QPointF& centre, const QColor& colour);

}  // namespace views
