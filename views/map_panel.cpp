#include "map_panel.h"

#include "core/catalog.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "platform/services.h"
#include "screen_image.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace views {

namespace {

// A press that moves further than this is a drag, not a click.
constexpr int kDragPixels = 4;
// One wheel notch zooms by the square root of two; the view stays within these of the whole track.
constexpr double kNotchFactor = 1.4142135623730951;
constexpr double kMaxZoomIn = 4096;
constexpr double kMaxZoomOut = 16;

QRectF markerBox() {
  const QRectF r = markerRect(QPointF(0, 0));
  return r.adjusted(-2, -2, 2, 2);  // room for the outline
}

// Told once per template, not at every change of the settings.
void tellTemplateCut(const QString& cutTemplate) {
  static QString told;
  if (cutTemplate == told || !platform::services().prompts) return;
  told = cutTemplate;
  platform::services().prompts->inform(
      core::translated({"La dirección de los mosaicos del mapa (ajuste \"Map_Tiles\") tiene más de 255 caracteres y "
                        "solo se leen los 255 primeros: el mapa se muestra sin mosaicos.",
                        "L'adreça de les tessel·les del mapa (paràmetre \"Map_Tiles\") té més de 255 caràcters i "
                        "només se'n llegeixen els 255 primers: el mapa es mostra sense tessel·les.",
                        "The map tile address (setting \"Map_Tiles\") is longer than 255 characters and only the "
                        "first 255 are read: the map is shown without tiles.",
                        "L'adresse des tuiles de la carte (paramètre « Map_Tiles ») dépasse 255 caractères et seuls "
                        "les 255 premiers sont lus : la carte est affichée sans tuiles."}),
      QLatin1String(core::kProgramTitle), platform::Icon::Warning);
}

}  // namespace

QString tilesUnavailableText() {
  return core::translated({"mapa de fondo no disponible", "mapa de fons no disponible", "map tiles unavailable",
                           "fond de carte indisponible"});
}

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
  m_tiles = new MapTiles(this);
  m_clickTimer.setSingleShot(true);
  connect(&m_clickTimer, &QTimer::timeout, this, &MapPanel::sendPendingClick);
  connect(m_tiles, &MapTiles::tilesChanged, this, [this] {
    m_stale = true;
    update();
  });
}

std::optional<MapScale> MapPanel::frameFor(const logdata::TrackBounds& bounds) const {
  if (m_tiles->enabled()) return computeTileScale(bounds, QSizeF(size()));
  return computeMapScale(bounds, QSizeF(size()));
}

void MapPanel::setBaseFrame(const logdata::TrackBounds& bounds) {
  // A log without a fix keeps the frame of the last one that had one.
  if (auto scale = frameFor(bounds)) {
    m_baseScale = scale;
    m_scaleBounds = bounds;
  }
  m_scale = m_baseScale;
  m_viewMoved = false;
}

void MapPanel::setTrack(const logdata::LogStore& store) {
  m_track = store;
  setBaseFrame(store.bounds());
  m_from = 0;
  m_to = m_track.rowCount() - 1;
  viewChanged();
}

void MapPanel::drawRange(int from, int to) {
  m_from = from;
  m_to = to;
  // Under tiles the range decides the frame, as the whole track does at load.
  if (m_tiles->enabled()) {
    const logdata::TrackBounds bounds = rangeBounds(m_track, from, to);
    if (bounds.valid) setBaseFrame(bounds);
  }
  viewChanged();
}

void MapPanel::viewChanged() {
  m_trackStale = true;
  m_stale = true;
  placeMarkers();
  if (m_scale) m_tiles->request(*m_scale, tileZoom());
  update();
}

void MapPanel::applyTileSettings() {
  const bool enabled = core::readSettingNumber(core::setting::MapBackground) != 0;
  QString url = core::readSetting(core::setting::MapTiles).trimmed();
  // The settings store reads 255 characters: a longer template would fetch from a cut address.
  if (core::settingCutOnRead(core::setting::MapTiles)) {
    // Told from the event loop: the panel is set up before the interface language is read.
    if (enabled) QTimer::singleShot(0, this, [url] { tellTemplateCut(url); });
    url.clear();
  }
  const bool changed = enabled != m_tiles->enabled();
  m_tiles->configure(enabled && !url.isEmpty(), url, core::readSetting(core::setting::MapAttribution));
  if (!changed) {
    m_stale = true;
    if (m_scale) m_tiles->request(*m_scale, tileZoom());
    update();
    return;
  }
  // Another projection: the frame is made again for what the map shows.
  const logdata::TrackBounds bounds =
      m_tiles->enabled() ? rangeBounds(m_track, m_from, m_to) : m_track.bounds();
  setBaseFrame(bounds.valid ? bounds : m_scaleBounds);
  viewChanged();
}

int MapPanel::tileZoom() const { return m_scale ? tileZoomFor(*m_scale, width()) : 0; }

bool MapPanel::waitForVisibleTiles(int timeoutMs) {
  if (!m_tiles->enabled() || !m_scale) return true;
  const bool all = m_tiles->waitFor(*m_scale, tileZoom(), timeoutMs);
  m_stale = true;
  return all;
}

void MapPanel::zoomAt(const QPointF& pixel, double factor) {
  if (!m_scale || !m_baseScale || !(factor > 0)) return;
  const MapScale zoomed = zoomedAbout(*m_scale, QRectF(rect()), pixel, factor);
  const double closer = m_baseScale->width / zoomed.width;
  if (closer > kMaxZoomIn || closer < 1 / kMaxZoomOut) return;
  m_scale = zoomed;
  m_viewMoved = true;
  viewChanged();
}

void MapPanel::panBy(const QPointF& delta) {
  if (!m_scale) return;
  m_scale = pannedBy(*m_scale, QRectF(rect()), delta);
  m_viewMoved = true;
  viewChanged();
}

void MapPanel::showWholeTrack() {
  m_scale = m_baseScale;
  m_viewMoved = false;
  viewChanged();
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

std::optional<ScaleBar> MapPanel::scaleBarOn(const QRectF& target) const {
  // The plain map untouched looks as it always did: no bar.
  if (!m_scale || !(m_tiles->enabled() || m_viewMoved)) return std::nullopt;
  return scaleBarFor(*m_scale, target);
}

void MapPanel::paintOverlays(QPainter& painter, const QRectF& target, int missingTiles) const {
  if (const auto bar = scaleBarOn(target)) drawScaleBar(painter, *bar, m_tiles->enabled() ? Qt::black : m_foreground);
  if (!m_tiles->enabled()) return;
  drawAttribution(painter, target, m_tiles->attribution());
  if (missingTiles > 0 && m_tiles->failing()) drawMapNote(painter, target, tilesUnavailableText());
}

int MapPanel::paintTiles(QPainter& painter, const QRectF& target) const {
  return m_scale ? m_tiles->draw(painter, target, *m_scale, tileZoom()) : 0;
}

void MapPanel::paintMap(QPainter& painter, const QRectF& target) const {
  painter.fillRect(target, m_background);
  const int missing = paintTiles(painter, target);
  if (m_scale && m_to >= m_from) drawMapTrack(painter, target, *m_scale, m_track, m_from, m_to, m_foreground);
  paintOverlays(painter, target, missing);
}

void MapPanel::renderImage() {
  // The track is kept in a layer of its own, so tiles that arrive cost no track redraw.
  const QRectF target(rect());
  if (m_trackStale || m_trackLayer.size() != devicePixelSize(*this)) {
    m_trackLayer = QImage(devicePixelSize(*this), QImage::Format_ARGB32_Premultiplied);
    m_trackLayer.setDevicePixelRatio(devicePixelRatioF());
    m_trackLayer.fill(Qt::transparent);
    QPainter track(&m_trackLayer);
    if (m_scale && m_to >= m_from) drawMapTrack(track, target, *m_scale, m_track, m_from, m_to, m_foreground);
    m_trackStale = false;
  }
  m_image = newScreenImage(*this);
  QPainter painter(&m_image);
  painter.fillRect(target, m_background);
  const int missing = paintTiles(painter, target);
  painter.drawImage(target, m_trackLayer);
  paintOverlays(painter, target, missing);
  m_stale = false;
}

QImage MapPanel::image() {
  if (m_stale || m_trackStale || m_image.size() != devicePixelSize(*this)) renderImage();
  return m_image;
}

void MapPanel::paintEvent(QPaintEvent* event) { paintScreenImage(*this, *event, image(), m_foreground); }

void MapPanel::resizeEvent(QResizeEvent* event) {
  // A new size changes the aspect: the frame is made again for the same bounds; a moved view
  // keeps its middle and its scale.
  if (m_scale && m_scaleBounds.valid) {
    if (auto scale = frameFor(m_scaleBounds)) m_baseScale = scale;
    if (m_viewMoved) m_scale = resizedTo(*m_scale, QSizeF(event->oldSize()), QSizeF(size()));
    else m_scale = m_baseScale;
  }
  m_trackStale = true;
  m_stale = true;
  placeMarkers();
  if (m_scale) m_tiles->request(*m_scale, tileZoom());
}

// A left press is a click when it is let go where it was; moved further, it drags the map.
void MapPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_pressed = true;
  m_dragging = false;
  m_pressAt = m_lastAt = event->position();
  m_pressGlobal = event->globalPosition().toPoint();
}

void MapPanel::mouseMoveEvent(QMouseEvent* event) {
  if (!m_pressed || !(event->buttons() & Qt::LeftButton)) return;
  const QPointF at = event->position();
  if (!m_dragging && (at - m_pressAt).manhattanLength() <= kDragPixels) return;
  if (!m_dragging) setCursor(Qt::ClosedHandCursor);
  m_dragging = true;
  panBy(at - m_lastAt);
  m_lastAt = at;
}

void MapPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_pressed) return;
  m_pressed = false;
  if (m_dragging) {
    m_dragging = false;
    setCursor(Qt::CrossCursor);
    return;
  }
  const auto position = positionAt(m_pressAt);
  if (!position) return;
  // On a moved view a double-click brings the whole track back: a click waits to be sure it is
  // not the first half of one. On the whole track it answers at once, as it always has.
  if (!m_viewMoved) {
    emit leftClicked(*position, m_pressGlobal);
    return;
  }
  m_pendingClick = std::pair{*position, m_pressGlobal};
  m_clickTimer.start(QApplication::doubleClickInterval());
}

void MapPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_pressed = false;
  m_clickTimer.stop();
  m_pendingClick.reset();
  showWholeTrack();
}

void MapPanel::sendPendingClick() {
  if (!m_pendingClick) return;
  const auto [position, global] = *m_pendingClick;
  m_pendingClick.reset();
  emit leftClicked(position, global);
}

void MapPanel::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  zoomAt(event->position(), std::pow(kNotchFactor, delta / 120.0));
  event->accept();
}

void MapPanel::setColours(const QColor& background, const QColor& foreground) {
  m_background = background;
  m_foreground = foreground;
  m_stale = true;
  m_trackStale = true;
  update();
}

}  // namespace views
