// `Mapa`: the retained image of the GPS track with the start, end and current-point markers on top.
#pragma once

#include "logdata/log_store.h"
#include "map_picture.h"
#include "map_renderer.h"
#include "map_tiles.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <utility>

namespace views {

// `IniciT`, `FinalT`, `Punter`: a filled circle centred on a spot of the map; `PunterGrafic`, the
// row under the pointer on the graph: a ring.
class MapMarker : public QWidget {
  Q_OBJECT
 public:
  // Filled: the open log's markers; Hollow: the graph pointer's; Square: a compared flight's.
  enum class Face { Filled, Hollow, Square };
  MapMarker(const QString& name, const QColor& colour, QWidget* map, Face face = Face::Filled);
  QColor colour() const { return m_colour; }
  // The map pixel the marker is centred on.
  QPointF centre() const;
  void centreOn(const QPointF& pixel);
  // Its face centred on a point of any painter: what the widget paints, on a picture of the map.
  void paintFace(QPainter& painter, const QPointF& centre) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor m_colour;
  Face m_face;
};

class MapPanel : public QWidget {
  Q_OBJECT
 public:
  explicit MapPanel(QWidget* parent);

  // A new log's fixes. The frame is computed for its bounds at the panel's size; a log without
  // a fix keeps the frame of the last log that had one. The whole track is drawn.
  void setTrack(const logdata::LogStore& store);
  const logdata::LogStore& track() const { return m_picture.track(); }
  const std::optional<MapScale>& scale() const { return m_picture.scale(); }
  // Draws only the rows from..to (both included); the frame stays (under tiles the frame is
  // made for the range: the track of the range fills the panel).
  void drawRange(int from, int to);
  int rangeFrom() const { return m_picture.rangeFrom(); }
  int rangeTo() const { return m_picture.rangeTo(); }

  // Start and end markers on these spots; a missing spot leaves that marker where it stands.
  void placeStartEnd(const std::optional<GeoPoint>& start, const std::optional<GeoPoint>& end);
  void setStartEndShown(bool shown);
  // The current-point marker on the row's fix; hidden when the row has none.
  void setCurrentPoint(const std::optional<GeoPoint>& point);
  MapMarker* startMarker() const { return m_start; }
  MapMarker* endMarker() const { return m_end; }
  MapMarker* currentMarker() const { return m_current; }
  // The ring on the fix of the row under the graph's pointer; hidden with none (or no fix).
  void setPointerPoint(const std::optional<GeoPoint>& point);
  MapMarker* pointerMarker() const { return m_pointer; }

  // A second flight's track beside the first, dashed, with its own start, end and current
  // markers (`IniciT2`, `FinalT2`, `Punter2`: squares); an empty store takes it away.
  void setComparedTrack(const logdata::LogStore& store);
  const logdata::LogStore& comparedTrack() const { return m_picture.comparedTrack(); }
  // Draws only its rows from..to, the start and end markers on their first and last fix.
  void drawComparedRange(int from, int to);
  // Its current marker on the row's fix; hidden when the row has none.
  void setComparedPoint(const std::optional<GeoPoint>& point);
  MapMarker* comparedStartMarker() const { return m_comparedStart; }
  MapMarker* comparedEndMarker() const { return m_comparedEnd; }
  MapMarker* comparedCurrentMarker() const { return m_comparedCurrent; }

  // Between the panel's pixels and positions (none without a frame).
  std::optional<QPointF> pixelFor(const GeoPoint& point) const;
  std::optional<GeoPoint> positionAt(const QPointF& pixel) const;

  // The one paint path: background (and tiles), track, scale bar and tile credit into any
  // painter, as the panel shows them, with a compared flight's markers while they are shown.
  void paintMap(QPainter& painter, const QRectF& target) const;
  QImage image();

  // Background tiles from the settings "Map_Background", "Map_Tiles", "Map_Attribution".
  void applyTileSettings();
  bool tilesShown() const { return m_picture.tilesShown(); }
  // The tile zoom level the panel's view uses.
  int tileZoom() const;
  // For batch pictures and prints: serves events until every tile of the current view is at
  // hand (or failed), at most timeoutMs; true when all are at hand, or without tiles. Never
  // shows anything; afterwards paintMap draws the tiles at hand.
  bool waitForVisibleTiles(int timeoutMs);

  // The view under the hand: zoom about a pixel, pan by pixels, back to the whole track.
  void zoomAt(const QPointF& pixel, double factor);
  void panBy(const QPointF& delta);
  void showWholeTrack();
  bool viewMoved() const { return m_picture.viewMoved(); }
  // The scale bar as drawn (none while it is not shown: plain map, view untouched).
  std::optional<ScaleBar> scaleBar() const { return m_picture.scaleBarOn(QRectF(rect())); }

  void setColours(const QColor& background, const QColor& foreground);
  // The track coloured by the column's values (-1: plain).
  void setColourColumn(int column);
  const std::optional<analysis::TrackColouring>& colouring() const { return m_picture.colouring(); }

 signals:
  // A left click away from the track, or a right click, on a spot of the map frame, with the
  // pointer's global position.
  void leftClicked(const views::GeoPoint& position, const QPoint& globalPos);
  // A left click within a few pixels of the drawn track: the row nearest to it.
  void trackClicked(int row);
  // The rows of the open log's track drawn changed (a new track, a range).
  void rangeDrawn();
  // The same on the compared flight's track, nearer to it than to the first's: its row.
  void comparedTrackClicked(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void placeMarkers();
  void renderImage();
  void viewChanged();
  void sendPendingClick();
  void sendClick(const QPointF& pixel, const QPoint& globalPos, bool onTrackToo);

  MapPicture m_picture;
  QImage m_trackLayer;
  bool m_trackStale = true;
  bool m_pressed = false;
  bool m_dragging = false;
  QPointF m_pressAt, m_lastAt;
  QPoint m_pressGlobal;
  QTimer m_clickTimer;                                       // a click on a moved view, waiting for a second one
  std::optional<std::pair<QPointF, QPoint>> m_pendingClick;  // pixel, global position
  QImage m_image;
  bool m_stale = true;
  std::optional<GeoPoint> m_startAt, m_endAt, m_currentAt, m_pointerAt;
  std::optional<GeoPoint> m_comparedStartAt, m_comparedEndAt, m_comparedAt;
  MapMarker* m_comparedStart = nullptr;
  MapMarker* m_comparedEnd = nullptr;
  MapMarker* m_comparedCurrent = nullptr;
  MapMarker* m_start = nullptr;
  MapMarker* m_end = nullptr;
  MapMarker* m_current = nullptr;
  MapMarker* m_pointer = nullptr;
};

}  // namespace views
