/*
 * Holds the state behind the map picture and turns it into paint calls. Track bounds become a base
 * frame, and the view starts as a copy of it; zooming and panning change only the view, so the
 * base stays there to return to. Whether tiles are enabled decides how a frame is computed and
 * whether the drawn range takes part in it, so a switch of tiles makes the frame again. Painting
 * reads this state without changing it, and tiles are asked for or waited for in separate calls.
 */
#include "map_picture.h"

#include "core/catalog.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "map_tiles.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace views {

QString tilesUnavailableText() {
  return core::translated({"mapa de fondo no disponible", "mapa de fons no disponible", "map tiles unavailable",
                           "fond de carte indisponible"});
}

namespace {

// The view stays within these of the whole track.
constexpr double kMaxZoomIn = 4096;
// Both limits are ratios to the base frame, not absolute scales: with a base 1000 units wide, the
// view may grow to 16000 units across.
constexpr double kMaxZoomOut = 16;

}  // namespace

MapPicture::MapPicture() : m_tiles(std::make_unique<MapTiles>()) {}

// Defined here because the header only declares MapTiles, and unique_ptr needs the complete type
// to delete it.
MapPicture::~MapPicture() = default;

std::optional<MapScale> MapPicture::frameFor(const logdata::TrackBounds& bounds, const QSizeF& size) const {
  if (m_tiles->enabled()) return computeTileScale(bounds, size);
  return computeMapScale(bounds, size);
}

// Also drops any zoom or pan: even when no new frame can be made, the view goes back to the base
// frame kept. Callers that must leave a moved view alone check the bounds first.
void MapPicture::setBaseFrame(const logdata::TrackBounds& bounds, const QSizeF& size) {
  // A log without a fix keeps the frame of the last one that had one.
  if (auto scale = frameFor(bounds, size)) {
    m_baseScale = scale;
    m_scaleBounds = bounds;
  }
  m_scale = m_baseScale;
  m_viewMoved = false;
}

// The base frame is made again even under a moved view, since the zoom limits and showWholeTrack
// measure from it.
void MapPicture::resize(const QSizeF& from, const QSizeF& to) {
  if (!m_scale || !m_scaleBounds.valid) return;
  if (auto scale = frameFor(m_scaleBounds, to)) m_baseScale = scale;
  if (m_viewMoved)
    m_scale = resizedTo(*m_scale, from, to);
  else
    m_scale = m_baseScale;
}

// Joins the two boxes by their outer edges: longitudes 1 to 3 and 2 to 5 give 1 to 5. When only
// one track has valid bounds, those are used alone, so an unset box never stretches the frame.
logdata::TrackBounds MapPicture::withCompared(logdata::TrackBounds bounds) const {
  const logdata::TrackBounds& other = m_compared.bounds();
  if (m_compared.rowCount() == 0 || !other.valid) return bounds;
  if (!bounds.valid) return other;
  bounds.minLon = std::min(bounds.minLon, other.minLon);
  bounds.maxLon = std::max(bounds.maxLon, other.maxLon);
  bounds.minLat = std::min(bounds.minLat, other.minLat);
  bounds.maxLat = std::max(bounds.maxLat, other.maxLat);
  return bounds;
}

logdata::TrackBounds MapPicture::shownBounds() const {
  return withCompared(m_tiles->enabled() ? rangeBounds(m_track, m_from, m_to) : m_track.bounds());
}

void MapPicture::setComparedTrack(const logdata::LogStore& store, const QSizeF& size) {
  m_compared = store;
  m_comparedFrom = 0;
  m_comparedTo = store.rowCount() - 1;
  // Read after m_compared is replaced, because shownBounds looks at it. An empty store has no
  // rows, so the bounds shrink back to the first track's.
  const logdata::TrackBounds bounds = shownBounds();
  if (bounds.valid) setBaseFrame(bounds, size);
}

// Unlike drawRange, leaves the frame alone even under tiles.
void MapPicture::drawComparedRange(int from, int to) {
  m_comparedFrom = from;
  m_comparedTo = to;
}

void MapPicture::setTrack(const logdata::LogStore& store, const QSizeF& size) {
  m_track = store;
  setBaseFrame(withCompared(store.bounds()), size);
  m_from = 0;
  // An empty log gives 0 to -1, the empty range that paintTrack skips. The range must be set
  // before findColouring, which reads it.
  m_to = m_track.rowCount() - 1;
  findColouring();
}

void MapPicture::setColourColumn(int column) {
  m_colourColumn = column;
  findColouring();
}

// The ramp spans the values of the rows drawn.
void MapPicture::findColouring() { m_colouring = analysis::trackColouringOf(m_track, m_colourColumn, m_from, m_to); }

void MapPicture::drawRange(int from, int to, const QSizeF& size) {
  m_from = from;
  m_to = to;
  findColouring();
  // Under tiles the range decides the frame, as the whole track does at load.
  if (m_tiles->enabled()) {
    const logdata::TrackBounds bounds = withCompared(rangeBounds(m_track, from, to));
    // A range without a fix keeps the current view, including a zoom or pan.
    if (bounds.valid) setBaseFrame(bounds, size);
  }
}

QString MapPicture::applyTileSettings(const QSizeF& size) {
  const bool enabled = core::readSettingNumber(core::setting::MapBackground) != 0;
  QString url = core::readSetting(core::setting::MapTiles).trimmed();
  QString cut;
  // The settings store reads 255 characters: a longer template would fetch from a cut address.
  if (core::settingCutOnRead(core::setting::MapTiles)) {
    // The cut template is reported only when the background is wanted, but the address is cleared
    // either way, so configure gets no address to fetch from.
    if (enabled) cut = url;
    url.clear();
  }
  // Compared before configure replaces the old state.
  const bool changed = enabled != m_tiles->enabled();
  m_tiles->configure(enabled && !url.isEmpty(), url, core::readSetting(core::setting::MapAttribution));
  if (!changed) return cut;
  // Another projection: the frame is made again for what the map shows.
  const logdata::TrackBounds bounds = shownBounds();
  // With no fix to show, the last framed bounds are used again, so the old frame does not stay on
  // in the other projection.
  setBaseFrame(bounds.valid ? bounds : m_scaleBounds, size);
  return cut;
}

bool MapPicture::tilesShown() const { return m_tiles->enabled(); }

int MapPicture::tileZoom(double width) const { return m_scale ? tileZoomFor(*m_scale, width) : 0; }

void MapPicture::requestTiles(const QSizeF& size) {
  if (m_scale) m_tiles->request(*m_scale, tileZoom(size.width()));
}

bool MapPicture::waitForVisibleTiles(const QSizeF& size, int timeoutMs) {
  if (!m_tiles->enabled() || !m_scale) return true;
  return m_tiles->waitFor(*m_scale, tileZoom(size.width()), timeoutMs);
}

bool MapPicture::zoomAt(const QRectF& target, const QPointF& pixel, double factor) {
  // Written as a negated test so that a NaN factor is refused along with zero and negative ones.
  if (!m_scale || !m_baseScale || !(factor > 0)) return false;
  const MapScale zoomed = zoomedAbout(*m_scale, target, pixel, factor);
  // A base width of 1000 and a zoomed width of 250 give 4, four times closer. A step past a limit
  // is refused whole rather than clamped, and the view stays as it was.
  const double closer = m_baseScale->width / zoomed.width;
  if (closer > kMaxZoomIn || closer < 1 / kMaxZoomOut) return false;
  m_scale = zoomed;
  m_viewMoved = true;
  return true;
}

bool MapPicture::panBy(const QRectF& target, const QPointF& delta) {
  if (!m_scale) return false;
  m_scale = pannedBy(*m_scale, target, delta);
  m_viewMoved = true;
  return true;
}

void MapPicture::showWholeTrack() {
  m_scale = m_baseScale;
  m_viewMoved = false;
}

std::optional<QPointF> MapPicture::pixelFor(const QRectF& target, const GeoPoint& point) const {
  if (!m_scale) return std::nullopt;
  return mapToPixel(*m_scale, target, point);
}

std::optional<GeoPoint> MapPicture::positionAt(const QRectF& target, const QPointF& pixel) const {
  if (!m_scale) return std::nullopt;
  return pixelToMap(*m_scale, target, pixel);
}

std::optional<ScaleBar> MapPicture::scaleBarOn(const QRectF& target) const {
  // The plain map untouched looks as it always did: no bar.
  if (!m_scale || !(m_tiles->enabled() || m_viewMoved)) return std::nullopt;
  return scaleBarFor(*m_scale, target);
}

void MapPicture::setColours(const QColor& background, const QColor& foreground) {
  m_background = background;
  m_foreground = foreground;
}

int MapPicture::paintBackground(QPainter& painter, const QRectF& target, double viewWidth) const {
  painter.fillRect(target, m_background);
  // The zoom level comes from viewWidth, not from the target, so a larger print uses the same
  // tiles as the view. Without a frame nothing counts as missing.
  return m_scale ? m_tiles->draw(painter, target, *m_scale, tileZoom(viewWidth)) : 0;
}

void MapPicture::paintTrack(QPainter& painter, const QRectF& target) const {
  // A single row passes here, while the dashed track below needs at least two.
  if (m_scale && m_to >= m_from)
    drawMapTrack(painter, target, *m_scale, m_track, m_from, m_to, m_foreground, m_colouring ? &*m_colouring : nullptr);
  if (m_scale && m_comparedTo > m_comparedFrom)
    drawDashedMapTrack(painter, target, *m_scale, m_compared, m_comparedFrom, m_comparedTo, m_foreground);
}

void MapPicture::paintOverlays(QPainter& painter, const QRectF& target, int missingTiles) const {
  if (const auto bar = scaleBarOn(target)) drawScaleBar(painter, *bar, m_tiles->enabled() ? Qt::black : m_foreground);
  if (m_colouring && m_scale) drawTrackLegend(painter, target, *m_colouring);
  if (!m_tiles->enabled()) return;
  drawAttribution(painter, target, m_tiles->attribution());
  // Missing tiles alone may still be on their way, so the note also needs the tile source to be
  // failing.
  if (missingTiles > 0 && m_tiles->failing()) drawMapNote(painter, target, tilesUnavailableText());
}

// The order is the stacking: the track covers the tiles, and the overlays cover both.
void MapPicture::paint(QPainter& painter, const QRectF& target, double viewWidth) const {
  const int missing = paintBackground(painter, target, viewWidth);
  paintTrack(painter, target);
  paintOverlays(painter, target, missing);
}

void drawShownMarker(QPainter& painter, const QPointF& centre, const QColor& colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(255, 255, 255, 220), 1.5));
  painter.setBrush(colour);
  painter.drawEllipse(markerRect(centre));
  painter.restore();
}

void drawSquareMarker(QPainter& painter, const QPointF& centre, const QColor& colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 0, 0, 220), 1.5));
  painter.setBrush(colour);
  const QRectF circle = markerRect(centre);
  const double side = circle.width() * 0.8;
  painter.drawRect(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side));
  painter.restore();
}

void drawHollowMarker(QPainter& painter, const QPointF& centre, const QColor& colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  const QRectF ring = markerRect(centre).adjusted(1, 1, -1, -1);
  // The wide dark stroke goes first; the 2-pixel coloured one over its middle leaves 1 pixel of
  // dark on each side.
  painter.setPen(QPen(QColor(0, 0, 0, 200), 4));
  painter.drawEllipse(ring);
  painter.setPen(QPen(colour, 2));
  painter.drawEllipse(ring);
  painter.restore();
}

QRectF shownMarkerBox() { return markerRect(QPointF(0, 0)).adjusted(-2, -2, 2, 2); }

// Rounds the box's corner, not the centre, so the marker moves by at most half a pixel each way.
// If the box began 7.5 left of the centre, pixel 100.2 would put the corner at 92.7, rounded to
// 93, and the centre at 100.5.
QPointF shownMarkerCentre(const QPointF& pixel) {
  const QPointF topLeft = pixel + shownMarkerBox().topLeft();
  return QPointF(std::lround(topLeft.x()), std::lround(topLeft.y())) - shownMarkerBox().topLeft();
}

}  // namespace views
