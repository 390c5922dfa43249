/*
 * Shows the track and its markers in a widget and turns mouse input into zooms, drags and click
 * signals. The geometry and the drawing belong to m_picture; the panel caches the result as a
 * track layer and a finished image, and two stale flags tell which must be made again at the next
 * paint. The markers are child widgets above that image, so they have to be moved after each
 * change of view, which viewChanged() does along with the flags and the tile request. A left click
 * on a moved view is held back by a timer until a double-click is ruled out.
 */
#include "map_panel.h"

#include "core/catalog.h"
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
// One wheel notch zooms by the square root of two.
constexpr double kNotchFactor = 1.4142135623730951;
// A left click this close to the drawn track picks its nearest row.
constexpr double kTrackPickPixels = 5;

// Told once per template, not at every change of the settings.
void tellTemplateCut(const QString& cutTemplate) {
  static QString told;
  // Without a prompt service the template is not remembered, so the message can still come later.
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

MapMarker::MapMarker(const QString& name, const QColor& colour, QWidget* map, Face face)
    : QWidget(map), m_colour(colour), m_face(face) {
  setObjectName(name);
  // The markers lie on top of the map, so without this they would swallow clicks meant for the
  // panel.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(shownMarkerBox().size().toSize() + QSize(1, 1));
  // A child hidden explicitly stays hidden when its parent is shown, so the marker waits until the
  // panel shows it.
  hide();
}

// The box is relative to the marker's centre: with a top left of (-6, -6), a widget at (94, 94)
// has its centre at (100, 100).
QPointF MapMarker::centre() const { return QPointF(pos()) - shownMarkerBox().topLeft(); }

// Widgets move in whole pixels, so centre() can differ from the pixel asked for by a fraction.
void MapMarker::centreOn(const QPointF& pixel) {
  move((shownMarkerCentre(pixel) + shownMarkerBox().topLeft()).toPoint());
}

// Kept apart from paintEvent() because paintMap() draws the same faces with its own painter and
// scale.
void MapMarker::paintFace(QPainter& painter, const QPointF& centre) const {
  if (m_face == Face::Hollow)
    drawHollowMarker(painter, centre, m_colour);
  else if (m_face == Face::Square)
    drawSquareMarker(painter, centre, m_colour);
  else
    drawShownMarker(painter, centre, m_colour);
}

void MapMarker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintFace(p, -shownMarkerBox().topLeft());
}

MapPanel::MapPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Mapa"));
  // Qt no longer clears the background before a paint, so paintEvent() has to cover the area it is
  // given.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::CrossCursor);
  m_start = new MapMarker(QStringLiteral("IniciT"), kStartMarkerColour, this);
  m_end = new MapMarker(QStringLiteral("FinalT"), kEndMarkerColour, this);
  m_current = new MapMarker(QStringLiteral("Punter"), kCurrentMarkerColour, this);
  m_pointer = new MapMarker(QStringLiteral("PunterGrafic"), kCurrentMarkerColour, this, MapMarker::Face::Hollow);
  m_comparedStart = new MapMarker(QStringLiteral("IniciT2"), kStartMarkerColour, this, MapMarker::Face::Square);
  m_comparedEnd = new MapMarker(QStringLiteral("FinalT2"), kEndMarkerColour, this, MapMarker::Face::Square);
  m_comparedCurrent = new MapMarker(QStringLiteral("Punter2"), kCurrentMarkerColour, this, MapMarker::Face::Square);
  m_clickTimer.setSingleShot(true);
  connect(&m_clickTimer, &QTimer::timeout, this, &MapPanel::sendPendingClick);
  connect(&m_picture.tiles(), &MapTiles::tilesChanged, this, [this] {
    m_stale = true;
    update();
  });
}

void MapPanel::setTrack(const logdata::LogStore& store) {
  m_picture.setTrack(store, QSizeF(size()));
  viewChanged();
  // Sent last, when the markers have been placed for the new range, so receivers can rely on the
  // panel's state.
  emit rangeDrawn();
}

void MapPanel::drawRange(int from, int to) {
  m_picture.drawRange(from, to, QSizeF(size()));
  viewChanged();
  emit rangeDrawn();
}

// Call this after m_picture has changed: the markers are placed from its state at that moment.
void MapPanel::viewChanged() {
  m_trackStale = true;
  m_stale = true;
  placeMarkers();
  m_picture.requestTiles(QSizeF(size()));
  update();
}

void MapPanel::applyTileSettings() {
  const QString cut = m_picture.applyTileSettings(QSizeF(size()));
  // Told from the event loop: the panel is set up before the interface language is read.
  if (!cut.isEmpty()) QTimer::singleShot(0, this, [cut] { tellTemplateCut(cut); });
  viewChanged();
}

int MapPanel::tileZoom() const { return m_picture.tileZoom(width()); }

bool MapPanel::waitForVisibleTiles(int timeoutMs) {
  const bool all = m_picture.waitForVisibleTiles(QSizeF(size()), timeoutMs);
  // Set even after a timeout, since some of the tiles may have arrived. No repaint is asked for;
  // the next image() or paint event draws them.
  m_stale = true;
  return all;
}

void MapPanel::zoomAt(const QPointF& pixel, double factor) {
  if (m_picture.zoomAt(QRectF(rect()), pixel, factor)) viewChanged();
}

void MapPanel::panBy(const QPointF& delta) {
  if (m_picture.panBy(QRectF(rect()), delta)) viewChanged();
}

void MapPanel::showWholeTrack() {
  m_picture.showWholeTrack();
  viewChanged();
}

// An empty argument keeps the earlier place and does not clear it. This only moves the markers;
// setStartEndShown() decides whether they are seen.
void MapPanel::placeStartEnd(const std::optional<GeoPoint>& start, const std::optional<GeoPoint>& end) {
  if (start) m_startAt = start;
  if (end) m_endAt = end;
  placeMarkers();
}

// A marker without a place stays hidden whatever is asked. The places are looked at only during
// the call, so it belongs after placeStartEnd().
void MapPanel::setStartEndShown(bool shown) {
  m_start->setVisible(shown && m_startAt);
  m_end->setVisible(shown && m_endAt);
}

void MapPanel::setCurrentPoint(const std::optional<GeoPoint>& point) {
  m_currentAt = point;
  placeMarkers();
  m_current->setVisible(point && m_picture.scale());
  m_current->raise();
}

void MapPanel::setPointerPoint(const std::optional<GeoPoint>& point) {
  m_pointerAt = point;
  // Only this marker is moved, because the places of the others have not changed.
  if (point && m_picture.scale())
    if (const auto pixel = pixelFor(*point)) m_pointer->centreOn(*pixel);
  m_pointer->setVisible(point && m_picture.scale());
  m_pointer->raise();
}

void MapPanel::setComparedTrack(const logdata::LogStore& store) {
  m_picture.setComparedTrack(store, QSizeF(size()));
  // An empty store ends the comparison: the places are forgotten too, so that placeMarkers() and
  // paintMap() skip these markers from then on.
  if (store.rowCount() == 0) {
    m_comparedStartAt.reset();
    m_comparedEndAt.reset();
    m_comparedAt.reset();
    for (MapMarker* marker : {m_comparedStart, m_comparedEnd, m_comparedCurrent}) marker->hide();
  }
  viewChanged();
}

void MapPanel::drawComparedRange(int from, int to) {
  m_picture.drawComparedRange(from, to);
  const MapMarkers markers = mapMarkers(comparedTrack(), from, to);
  // Empty results are taken over as well, unlike in placeStartEnd(): a range without a start or
  // end loses that marker.
  m_comparedStartAt = markers.start;
  m_comparedEndAt = markers.end;
  m_comparedStart->setVisible(markers.start && m_picture.scale());
  m_comparedEnd->setVisible(markers.end && m_picture.scale());
  m_trackStale = true;
  m_stale = true;
  placeMarkers();
  update();
}

void MapPanel::setComparedPoint(const std::optional<GeoPoint>& point) {
  m_comparedAt = point;
  placeMarkers();
  m_comparedCurrent->setVisible(point && m_picture.scale());
  m_comparedCurrent->raise();
  // Raised last, so the current marker of the panel's own track covers the compared one where both
  // stand on the same spot.
  m_current->raise();
}

std::optional<QPointF> MapPanel::pixelFor(const GeoPoint& point) const {
  return m_picture.pixelFor(QRectF(rect()), point);
}

std::optional<GeoPoint> MapPanel::positionAt(const QPointF& pixel) const {
  return m_picture.positionAt(QRectF(rect()), pixel);
}

// Moves the markers that have a place and never shows or hides one. When a place has no pixel, its
// marker stays where it was.
void MapPanel::placeMarkers() {
  const std::pair<MapMarker*, const std::optional<GeoPoint>*> markers[] = {{m_start, &m_startAt},
                                                                           {m_end, &m_endAt},
                                                                           {m_current, &m_currentAt},
                                                                           {m_pointer, &m_pointerAt},
                                                                           {m_comparedStart, &m_comparedStartAt},
                                                                           {m_comparedEnd, &m_comparedEndAt},
                                                                           {m_comparedCurrent, &m_comparedAt}};
  for (const auto& [marker, at] : markers) {
    if (!*at) continue;
    if (const auto pixel = pixelFor(**at)) marker->centreOn(*pixel);
  }
}

void MapPanel::paintMap(QPainter& painter, const QRectF& target) const {
  m_picture.paint(painter, target, width());
  // The width check also protects the division below.
  if (comparedTrack().rowCount() == 0 || width() <= 0) return;
  // A compared flight's markers at their size on the panel, whatever the target's scale (a print).
  const double scale = target.width() / width();
  const std::pair<const MapMarker*, const std::optional<GeoPoint>*> markers[] = {
      {m_comparedStart, &m_comparedStartAt}, {m_comparedEnd, &m_comparedEndAt}, {m_comparedCurrent, &m_comparedAt}};
  for (const auto& [marker, at] : markers) {
    // isHidden() tells whether the marker itself was hidden; isVisible() would also be false while
    // the panel is not on screen, and the marker would be missing from a print.
    if (marker->isHidden() || !*at) continue;
    const std::optional<QPointF> pixel = m_picture.pixelFor(target, **at);
    if (!pixel) continue;
    painter.save();
    // Moved first and scaled second, so the scale applies to the marker and not to its position. A
    // panel 800 wide drawn on a target 2400 wide gives a scale of 3.
    painter.translate(*pixel);
    painter.scale(scale, scale);
    marker->paintFace(painter, QPointF(0, 0));
    painter.restore();
  }
}

void MapPanel::renderImage() {
  // The track is kept in a layer of its own, so tiles that arrive cost no track redraw.
  const QRectF target(rect());
  // The size is compared in device pixels, so a screen with another pixel ratio also brings a new
  // layer.
  if (m_trackStale || m_trackLayer.size() != devicePixelSize(*this)) {
    m_trackLayer = QImage(devicePixelSize(*this), QImage::Format_ARGB32_Premultiplied);
    // Lets the painter work in widget coordinates: at a ratio of 2, a panel of 400 by 300 has a
    // layer of 800 by 600 pixels.
    m_trackLayer.setDevicePixelRatio(devicePixelRatioF());
    // A new QImage has undefined contents, and the background has to show through wherever there
    // is no track.
    m_trackLayer.fill(Qt::transparent);
    QPainter track(&m_trackLayer);
    m_picture.paintTrack(track, target);
    m_trackStale = false;
  }
  m_image = newScreenImage(*this);
  QPainter painter(&m_image);
  // The order matters: the background is painted under the track, and the overlays need the number
  // returned here.
  const int missing = m_picture.paintBackground(painter, target, width());
  painter.drawImage(target, m_trackLayer);
  m_picture.paintOverlays(painter, target, missing);
  m_stale = false;
}

// The image is made only when asked for, so several changes between two paints cost one rendering.
QImage MapPanel::image() {
  if (m_stale || m_trackStale || m_image.size() != devicePixelSize(*this)) renderImage();
  return m_image;
}

void MapPanel::paintEvent(QPaintEvent* event) { paintScreenImage(*this, *event, image(), m_picture.foreground()); }

void MapPanel::resizeEvent(QResizeEvent* event) {
  // A new size changes the aspect: the frame is made again for the same bounds; a moved view
  // keeps its middle and its scale.
  m_picture.resize(QSizeF(event->oldSize()), QSizeF(size()));
  // There is no update() here because Qt repaints a resized widget by itself.
  m_trackStale = true;
  m_stale = true;
  placeMarkers();
  m_picture.requestTiles(QSizeF(size()));
}

// A left press is a click when it is let go where it was; moved further, it drags the map.
void MapPanel::mousePressEvent(QMouseEvent* event) {
  // A right press acts at once and skips the search for a nearby track row, so it reports a
  // position only.
  if (event->button() == Qt::RightButton) {
    sendClick(event->position(), event->globalPosition().toPoint(), false);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  m_pressed = true;
  m_dragging = false;
  // The press point serves the drag test and the click; the last point moves on with each step of
  // a drag.
  m_pressAt = m_lastAt = event->position();
  m_pressGlobal = event->globalPosition().toPoint();
}

void MapPanel::mouseMoveEvent(QMouseEvent* event) {
  if (!m_pressed || !(event->buttons() & Qt::LeftButton)) return;
  const QPointF at = event->position();
  // The distance is the sum of both axes: 2 across and 2 down is 4, still a click, while 3 and 2
  // starts a drag. Once begun, a drag goes on even if the pointer returns to where it started.
  if (!m_dragging && (at - m_pressAt).manhattanLength() <= kDragPixels) return;
  if (!m_dragging) setCursor(Qt::ClosedHandCursor);
  m_dragging = true;
  // At the first step m_lastAt is still the press point, so the map also makes up the few pixels
  // held back by the test above.
  panBy(at - m_lastAt);
  m_lastAt = at;
}

void MapPanel::mouseReleaseEvent(QMouseEvent* event) {
  // The second release of a double-click ends here, since mouseDoubleClickEvent() has already
  // cleared m_pressed.
  if (event->button() != Qt::LeftButton || !m_pressed) return;
  m_pressed = false;
  if (m_dragging) {
    m_dragging = false;
    setCursor(Qt::CrossCursor);
    return;
  }
  if (!m_picture.scale()) return;
  // On a moved view a double-click brings the whole track back: a click waits to be sure it is
  // not the first half of one. On the whole track it answers at once, as it always has.
  if (!m_picture.viewMoved()) {
    sendClick(m_pressAt, m_pressGlobal, true);
    return;
  }
  // Either sendPendingClick() sends it when the timer runs out, or mouseDoubleClickEvent() drops
  // it.
  m_pendingClick = std::pair{m_pressAt, m_pressGlobal};
  m_clickTimer.start(QApplication::doubleClickInterval());
}

void MapPanel::sendClick(const QPointF& pixel, const QPoint& globalPos, bool onTrackToo) {
  const std::optional<MapScale>& scale = m_picture.scale();
  if (!scale) return;
  // With an empty range (its end below its start) neither track is searched and the click gives a
  // position.
  if (onTrackToo && m_picture.rangeTo() >= m_picture.rangeFrom()) {
    const auto row = nearestTrackRow(*scale, QRectF(rect()), track(), m_picture.rangeFrom(), m_picture.rangeTo(), pixel,
                                     kTrackPickPixels);
    std::optional<int> comparedRow;
    if (m_picture.comparedTo() >= m_picture.comparedFrom() && comparedTrack().rowCount() > 0)
      comparedRow = nearestTrackRow(*scale, QRectF(rect()), comparedTrack(), m_picture.comparedFrom(),
                                    m_picture.comparedTo(), pixel, kTrackPickPixels);
    // Where both tracks pass by, the click goes to the one whose nearest fix is nearer.
    const auto distance = [&](const logdata::LogStore& store, int r) {
      const QPointF at = mapToPixel(*scale, QRectF(rect()), fixOf(store, r));
      return QLineF(at, pixel).length();
    };
    // With the compared fix 2 pixels away and the own fix 3, the compared track gets the click; at
    // equal distances the own track does.
    if (comparedRow && (!row || distance(comparedTrack(), *comparedRow) < distance(track(), *row))) {
      emit comparedTrackClicked(*comparedRow);
      return;
    }
    if (row) {
      emit trackClicked(*row);
      return;
    }
  }
  if (const auto position = positionAt(pixel)) emit leftClicked(*position, globalPos);
}

void MapPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_pressed = false;
  // The first half of the double-click may still be waiting. It is dropped before the view
  // changes, because its pixel would then mean another position.
  m_clickTimer.stop();
  m_pendingClick.reset();
  showWholeTrack();
}

void MapPanel::sendPendingClick() {
  if (!m_pendingClick) return;
  // Copied and cleared before it is sent, so a receiver that calls back into the panel finds no
  // click pending.
  const auto [pixel, global] = *m_pendingClick;
  m_pendingClick.reset();
  sendClick(pixel, global, true);
}

void MapPanel::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // A purely sideways scroll has no vertical part and leaves the zoom alone.
  if (delta == 0) return;
  // Qt reports 120 per wheel notch: 240 gives a factor of 2, -120 about 0.71, and the smaller
  // steps of a touchpad zoom in proportion.
  zoomAt(event->position(), std::pow(kNotchFactor, delta / 120.0));
  event->accept();
}

// The view stays the same, so no marker moves and no tile is requested; only the two cached images
// are made again.
void MapPanel::setColours(const QColor& background, const QColor& foreground) {
  m_picture.setColours(background, foreground);
  m_stale = true;
  m_trackStale = true;
  update();
}

void MapPanel::setColourColumn(int column) {
  // Choosing the same column again keeps the cached track layer.
  if (column == m_picture.colourColumn()) return;
  m_picture.setColourColumn(column);
  m_stale = true;
  m_trackStale = true;
  update();
}

}  // namespace views
