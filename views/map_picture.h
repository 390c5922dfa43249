// The map as a picture: frame, drawn range, background tiles and colours, painted into any painter.
// The map widget shows one at its size; batch pictures draw one without a widget. Each call that
// lays the frame out is given the picture's size.
#pragma once

#include "logdata/log_store.h"
#include "map_renderer.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <memory>
#include <optional>

namespace views {

class MapTiles;

// The note on the map while tiles fail to come ("map tiles unavailable"), in the current language.
QString tilesUnavailableText();

class MapPicture {
 public:
  MapPicture();
  ~MapPicture();
  MapPicture(const MapPicture&) = delete;
  MapPicture& operator=(const MapPicture&) = delete;

  // A new size changes the aspect: the frame is made again for the same bounds; a moved view
  // keeps its middle and its scale.
  void resize(const QSizeF& from, const QSizeF& to);

  // A new log's fixes. The frame is computed for its bounds at the picture's size; a log without
  // a fix keeps the frame of the last log that had one. The whole track is drawn.
  void setTrack(const logdata::LogStore& store, const QSizeF& size);
  const logdata::LogStore& track() const { return m_track; }
  const std::optional<MapScale>& scale() const { return m_scale; }
  // Draws only the rows from..to (both included); the frame stays (under tiles the frame is
  // made for the range: the track of the range fills the picture).
  void drawRange(int from, int to, const QSizeF& size);
  int rangeFrom() const { return m_from; }
  int rangeTo() const { return m_to; }

  // A second flight's track, drawn dashed over rows from..to of it; the frame takes in both
  // tracks while it is shown. An empty store ends it (the frame is the first track's again).
  void setComparedTrack(const logdata::LogStore& store, const QSizeF& size);
  void drawComparedRange(int from, int to);
  const logdata::LogStore& comparedTrack() const { return m_compared; }
  int comparedFrom() const { return m_comparedFrom; }
  int comparedTo() const { return m_comparedTo; }

  // Background tiles from the settings "Map_Background", "Map_Tiles", "Map_Attribution". A
  // template cut on reading (longer than the store reads) shows no tiles and is returned, for the
  // user to be told; empty otherwise.
  QString applyTileSettings(const QSizeF& size);
  bool tilesShown() const;
  MapTiles& tiles() const { return *m_tiles; }
  // The tile zoom level the view uses over that many pixels across.
  int tileZoom(double width) const;
  // Asks for the tiles of the view that are not at hand; never waits. Called once the view is
  // laid out, so that only tiles of the zoom drawn are asked for.
  void requestTiles(const QSizeF& size);
  // Serves events until every tile of the view is at hand (or failed), at most timeoutMs; true
  // when all are at hand, or without tiles.
  bool waitForVisibleTiles(const QSizeF& size, int timeoutMs);

  // The view under the hand: zoom about a pixel, pan by pixels, back to the whole track. False
  // when the view did not change.
  bool zoomAt(const QRectF& target, const QPointF& pixel, double factor);
  bool panBy(const QRectF& target, const QPointF& delta);
  void showWholeTrack();
  bool viewMoved() const { return m_viewMoved; }

  // Between the picture's pixels and positions (none without a frame).
  std::optional<QPointF> pixelFor(const QRectF& target, const GeoPoint& point) const;
  std::optional<GeoPoint> positionAt(const QRectF& target, const QPointF& pixel) const;
  // The scale bar as drawn over the target (none while it is not shown: plain map, view untouched).
  std::optional<ScaleBar> scaleBarOn(const QRectF& target) const;

  // The track coloured by the column's values over the drawn rows (-1: plain, in the foreground).
  void setColourColumn(int column);
  int colourColumn() const { return m_colourColumn; }
  const std::optional<analysis::TrackColouring>& colouring() const { return m_colouring; }

  void setColours(const QColor& background, const QColor& foreground);
  const QColor& background() const { return m_background; }
  const QColor& foreground() const { return m_foreground; }

  // The one paint path: background and tiles, track, scale bar, tile credit and the note while
  // tiles fail; the tiles are
  // those of the view over `viewWidth` pixels, whatever the target's size (a print).
  void paint(QPainter& painter, const QRectF& target, double viewWidth) const;
  // Its layers, for a widget that keeps the track in an image of its own.
  // The background returns how many tiles of the view are missing: the overlays then say when
  // they fail to come.
  int paintBackground(QPainter& painter, const QRectF& target, double viewWidth) const;
  void paintTrack(QPainter& painter, const QRectF& target) const;
  void paintOverlays(QPainter& painter, const QRectF& target, int missingTiles) const;

 private:
  std::optional<MapScale> frameFor(const logdata::TrackBounds& bounds, const QSizeF& size) const;
  void setBaseFrame(const logdata::TrackBounds& bounds, const QSizeF& size);
  void findColouring();
  // The bounds a frame is made for: those given, and the compared track's while one is shown.
  logdata::TrackBounds withCompared(logdata::TrackBounds bounds) const;
  // The bounds the map shows: the drawn range under tiles, else the whole track; with the compared one.
  logdata::TrackBounds shownBounds() const;

  logdata::LogStore m_track;
  logdata::LogStore m_compared;
  int m_comparedFrom = 0;
  int m_comparedTo = -1;
  logdata::TrackBounds m_scaleBounds;   // the bounds the frame was made for
  std::optional<MapScale> m_scale;      // the view
  std::optional<MapScale> m_baseScale;  // the whole track (or range, under tiles)
  bool m_viewMoved = false;
  std::unique_ptr<MapTiles> m_tiles;
  int m_from = 0;
  int m_to = -1;
  int m_colourColumn = -1;
  std::optional<analysis::TrackColouring> m_colouring;
  QColor m_background{Qt::black};
  QColor m_foreground{0, 255, 0};
};

// A marker as the map shows it: a filled circle at a pixel, with a light ring that keeps it visible
// on a track of its own colour (a green start on a green track).
void drawShownMarker(QPainter& painter, const QPointF& centre, const QColor& colour);
// A filled square with the light ring's edge: a compared flight's marker, apart from the open log's circles.
void drawSquareMarker(QPainter& painter, const QPointF& centre, const QColor& colour);
// A ring in the colour, outlined on both sides in black, leaving the track inside it in sight.
void drawHollowMarker(QPainter& painter, const QPointF& centre, const QColor& colour);
// The box a shown marker takes round its centre (the ring included), and the centre it has when
// put on `pixel`: its box starts on a whole pixel.
QRectF shownMarkerBox();
QPointF shownMarkerCentre(const QPointF& pixel);

}  // namespace views
