// Draws the GPS track of the open log into any painter, and maps between pixels and positions.
#pragma once

#include "colour_number.h"
#include "track_colours.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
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

// How positions become the map's plane. Plain: x = longitude × lonFactor, y = latitude.
// Mercator (under background tiles): the Web Mercator world, x and y from 0 to 1, y northwards.
enum class MapProjection { Plain, Mercator };

// The map's frame, fixed at load: longitude is multiplied by lonFactor (the cosine of the track's
// middle latitude) so that a metre east and a metre north take the same length on screen.
struct MapScale {
  double left = 0;    // plane x on the left edge
  double top = 0;     // plane y on the top edge
  double width = 1;   // plane x across the panel
  double height = 1;  // plane y down the panel (positive: y falls downwards)
  double lonFactor = 1;
  MapProjection projection = MapProjection::Plain;
};

// A position in the frame's plane and back.
QPointF projectToPlane(const MapScale& scale, const GeoPoint& point);
GeoPoint planeToPosition(const MapScale& scale, const QPointF& plane);
// Web Mercator, x and y from 0 to 1 (y northwards), latitude kept within the square world.
double mercatorX(double lon);
double mercatorY(double lat);
inline constexpr int kTilePixels = 256;
inline constexpr int kMaxTileZoom = 19;

// The Mercator frame of the bounds on a panel of that many pixels: the largest zoom level at
// which the bounds fit the panel, centred; `zoom` receives that level. None without a fix.
std::optional<MapScale> computeTileScale(const logdata::TrackBounds& bounds, const QSizeF& panelPixels,
                                         int* zoom = nullptr);
// The tile zoom level whose tiles show best at the frame over that many pixels across.
int tileZoomFor(const MapScale& scale, double targetWidthPixels);
// Bounds of the fixes of rows from..to (invalid without one).
logdata::TrackBounds rangeBounds(const logdata::LogStore& store, int from, int to);

// The frame zoomed by `factor` (> 1 closer) about a point of the target, which stays put.
MapScale zoomedAbout(const MapScale& scale, const QRectF& target, const QPointF& pixel, double factor);
// The frame moved so that the content follows the pointer by `delta` pixels.
MapScale pannedBy(const MapScale& scale, const QRectF& target, const QPointF& delta);
// The frame on a target of another size: same centre, same plane units per pixel.
MapScale resizedTo(const MapScale& scale, const QSizeF& from, const QSizeF& to);

// Ground distance in metres between two positions (great circle on the mean Earth sphere).
double groundMetres(const GeoPoint& a, const GeoPoint& b);
// A scale bar: a round length in metres and the pixels it takes at the bottom left of the target.
struct ScaleBar {
  QPointF start;  // left end, pixels
  QPointF end;    // right end
  double metres = 0;
  QString label;  // "500 m", "2 km"
};
std::optional<ScaleBar> scaleBarFor(const MapScale& scale, const QRectF& target);
// The bar in the colour, outlined in black or white (whichever stands out from it).
void drawScaleBar(QPainter& painter, const ScaleBar& bar, const QColor& colour);
// The font of the map's notes and legend on a target of that size (from the painter's font).
QFont mapNoteFont(const QPainter& painter, const QRectF& target);
// A line of black text on a light box in a corner of the target (the map's own notes).
void drawMapNote(QPainter& painter, const QRectF& target, const QString& text,
                 Qt::Alignment corner = Qt::AlignTop | Qt::AlignLeft);
// The credit of the background tiles in the bottom right corner.
void drawAttribution(QPainter& painter, const QRectF& target, const QString& text);

// The frame for the track's bounds on a panel of this size (any unit: only its aspect counts):
// 5 % margins, the longer side decides, anchored at the top-left. None when the log has no fix,
// when the panel is empty, or when the widened left or top edge is exactly 0.
std::optional<MapScale> computeMapScale(const logdata::TrackBounds& bounds, const QSizeF& panel);

QPointF mapToPixel(const MapScale& scale, const QRectF& target, const GeoPoint& point);
GeoPoint pixelToMap(const MapScale& scale, const QRectF& target, const QPointF& pixel);

// Draws the track of the rows from..to (both included) in the colour, joining each fix to the
// previous one; rows without a fix are passed over without breaking the line. Aliased lines one
// device pixel wide; fixes that fall into the pixel of the last drawn one are passed over.
// Given a colouring, each segment is drawn in the colour of its end row's band (rows without a
// value in `colour`); laps that cross show the later row.
void drawMapTrack(QPainter& painter, const QRectF& target, const MapScale& scale, const logdata::LogStore& store,
                  int from, int to, const QColor& colour, const analysis::TrackColouring* colouring = nullptr);

// The same track dashed, in one colour: a second flight beside the first.
void drawDashedMapTrack(QPainter& painter, const QRectF& target, const MapScale& scale, const logdata::LogStore& store,
                        int from, int to, const QColor& colour);

// The row of from..to whose fix lies nearest to a pixel of the target (the earliest of those as
// near), when the track drawn for them passes within `radius` pixels of it; none otherwise. Rows
// outside the box round the pixel cost a compare each.
std::optional<int> nearestTrackRow(const MapScale& scale, const QRectF& target, const logdata::LogStore& store,
                                   int from, int to, const QPointF& pixel, double radius);

// Start and end of the track drawn for from..to: its first and its last fix; none without a fix.
struct MapMarkers {
  std::optional<GeoPoint> start;
  std::optional<GeoPoint> end;
};
MapMarkers mapMarkers(const logdata::LogStore& store, int from, int to);
// The current point's fix; none when the row has no fix (or lies outside the log).
std::optional<GeoPoint> currentPoint(const logdata::LogStore& store, int row);

inline const QColor kStartMarkerColour = colourFromNumber(65280);    // green
inline const QColor kEndMarkerColour = colourFromNumber(255);        // red
inline const QColor kCurrentMarkerColour = colourFromNumber(65535);  // yellow
inline constexpr double kMarkerTwips = 150;

// The marker's circle, kMarkerTwips across, centred on a pixel position.
QRectF markerRect(const QPointF& centre);
// A filled marker circle at a pixel position (the overlays of the map widget and of prints).
void drawMapMarker(QPainter& painter, const QPointF& centre, const QColor& colour);

}  // namespace views
