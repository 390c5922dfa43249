#include "map_panel.h"

#include "screen_image.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace views {

namespace {

QRectF markerBox() {
  const QRectF r = markerRect(QPointF(0, 0));
  return r.adjusted(-2, -2, 2, 2);  // room for the outline
}

}  // namespace

MapMarker::MapMarker(const QString& name, const QColor& colour, QWidget* map) : QWidget(map), m_colour(colour) {
  setObjectName(name);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(markerBox().size().toSize() + QSize(1, 1));
  hide();
}

QPointF MapMarker::centre() const { return QPointF(pos()) - markerBox().topLeft(); }

void MapMarker::centreOn(const QPointF& pixel) {
  const QPointF topLeft = pixel + markerBox().topLeft();
  move(int(std::lround(topLeft.x())), int(std::lround(topLeft.y())));
}

void MapMarker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c = -markerBox().topLeft();
  // A light ring keeps a marker visible on a track of its own colour (green start on a green track).
  p.setPen(QPen(QColor(255, 255, 255, 220), 1.5));
  p.setBrush(m_colour);
  p.drawEllipse(markerRect(c));
}

MapPanel::MapPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Mapa"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::CrossCursor);
  m_start = new MapMarker(QStringLiteral("IniciT"), kStartMarkerColour, this);
  m_end = new MapMarker(QStringLiteral("FinalT"), kEndMarkerColour, this);
  m_current = new MapMarker(QStringLiteral("Punter"), kCurrentMarkerColour, this);
}

void MapPanel::setTrack(const logdata::LogStore& store) {
  m_track = store;
  const logdata::TrackBounds& bounds = store.bounds();
  if (auto scale = computeMapScale(bounds, QSizeF(size()))) {
    m_scale = scale;
    m_scaleBounds = bounds;
  }
  m_from = 0;
  m_to = m_track.rowCount() - 1;
  m_stale = true;
  placeMarkers();
  update();
}

void MapPanel::drawRange(int from, int to) {
  m_from = from;
  m_to = to;
  m_stale = true;
  update();
}

void MapPanel::placeStartEnd(const std::optional<GeoPoint>& start, const std::optional<GeoPoint>& end) {
  if (start) m_startAt = start;
  if (end) m_endAt = end;
  placeMarkers();
}

void MapPanel::setStartEndShown(bool shown) {
  m_start->setVisible(shown && m_startAt);
  m_end->setVisible(shown && m_endAt);
}

void MapPanel::setCurrentPoint(const std::optional<GeoPoint>& point) {
  m_currentAt = point;
  placeMarkers();
  m_current->setVisible(point && m_scale);
  m_current->raise();
}

std::optional<QPointF> MapPanel::pixelFor(const GeoPoint& point) const {
  if (!m_scale) return std::nullopt;
  return mapToPixel(*m_scale, QRectF(rect()), point);
}

std::optional<GeoPoint> MapPanel::positionAt(const QPointF& pixel) const {
  if (!m_scale) return std::nullopt;
  return pixelToMap(*m_scale, QRectF(rect()), pixel);
}

void MapPanel::placeMarkers() {
  const std::pair<MapMarker*, const std::optional<GeoPoint>*> markers[] = {
      {m_start, &m_startAt}, {m_end, &m_endAt}, {m_current, &m_currentAt}};
  for (const auto& [marker, at] : markers) {
    if (!*at) continue;
    if (const auto pixel = pixelFor(**at)) marker->centreOn(*pixel);
  }
}

void MapPanel::paintMap(QPainter& painter, const QRectF& target) const {
  painter.fillRect(target, m_background);
  if (m_scale && m_to >= m_from) drawMapTrack(painter, target, *m_scale, m_track, m_from, m_to, m_foreground);
}

void MapPanel::renderImage() {
  m_image = newScreenImage(*this);
  QPainter painter(&m_image);
  paintMap(painter, QRectF(rect()));
  m_stale = false;
}

QImage MapPanel::image() {
  if (m_stale || m_image.size() != devicePixelSize(*this)) renderImage();
  return m_image;
}

void MapPanel::paintEvent(QPaintEvent* event) { paintScreenImage(*this, *event, image(), m_foreground); }

void MapPanel::resizeEvent(QResizeEvent*) {
  // A new size changes the aspect: the frame is made again for the same bounds.
  if (m_scale && m_scaleBounds.valid) {
    if (auto scale = computeMapScale(m_scaleBounds, QSizeF(size()))) m_scale = scale;
  }
  m_stale = true;
  placeMarkers();
}

void MapPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (const auto position = positionAt(event->position()))
    emit leftClicked(*position, event->globalPosition().toPoint());
}

void MapPanel::setColours(const QColor& background, const QColor& foreground) {
  m_background = background;
  m_foreground = foreground;
  m_stale = true;
  update();
}

}  // namespace views
