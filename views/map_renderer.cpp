#include "map_renderer.h"

#include "analysis/geo_distance.h"
#include "core/twips.h"
#include "logdata/log_store.h"
#include "logdata/parallel_runs.h"
#include "pixel_canvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

namespace views {

namespace {

constexpr double kMargin = 0.05;
// Near the poles the cosine vanishes; a floor keeps the frame finite.
constexpr double kMinLonFactor = 0.01;

// Calls visit(row, lon, lat) for rows from..to in order (rows past the fixes have none). The
// fixes are decoded a block at a time, a block that stays in the first-level cache: the map's
// readers go through every fix of a million rows.
template <typename Visit>
void forEachFix(const logdata::LogStore& store, int from, int to, Visit&& visit) {
  const logdata::CoordinateSeries& lons = store.longitudes();
  const logdata::CoordinateSeries& lats = store.latitudes();
  to = std::min({to, lons.size() - 1, lats.size() - 1});
  constexpr int kBlock = 1024;
  double lonBlock[kBlock];
  double latBlock[kBlock];
  for (int start = from, end = 0; start <= to; start = end) {
    end = std::min(to - start, kBlock - 1) + start + 1;
    lons.copyTo(start, end, lonBlock);
    lats.copyTo(start, end, latBlock);
    for (int r = start; r < end; ++r) visit(r, lonBlock[r - start], latBlock[r - start]);
  }
}

}  // namespace

bool hasFix(const logdata::LogStore& store, int row) { return store.longitude(row) != 0 && store.latitude(row) != 0; }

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

namespace {
constexpr double kPi = std::numbers::pi;
// The square Web Mercator world ends at this latitude.
constexpr double kMaxMercatorLat = 85.05112878;
}  // namespace

double mercatorX(double lon) { return (lon + 180.0) / 360.0; }

double mercatorY(double lat) {
  const double s = std::sin(std::clamp(lat, -kMaxMercatorLat, kMaxMercatorLat) * kPi / 180.0);
  return 0.5 + std::log((1 + s) / (1 - s)) / (4 * kPi);
}

QPointF projectToPlane(const MapScale& scale, const GeoPoint& point) {
  if (scale.projection == MapProjection::Mercator) return {mercatorX(point.lon), mercatorY(point.lat)};
  return {point.lon * scale.lonFactor, point.lat};
}

GeoPoint planeToPosition(const MapScale& scale, const QPointF& plane) {
  if (scale.projection == MapProjection::Mercator)
    return {plane.x() * 360.0 - 180.0, std::atan(std::sinh((plane.y() - 0.5) * 2 * kPi)) * 180.0 / kPi};
  return {plane.x() / scale.lonFactor, plane.y()};
}

QPointF mapToPixel(const MapScale& scale, const QRectF& target, const GeoPoint& point) {
  const QPointF p = projectToPlane(scale, point);
  return {target.left() + (p.x() - scale.left) / scale.width * target.width(),
          target.top() + (scale.top - p.y()) / scale.height * target.height()};
}

GeoPoint pixelToMap(const MapScale& scale, const QRectF& target, const QPointF& pixel) {
  const double x = scale.left + (pixel.x() - target.left()) / target.width() * scale.width;
  const double y = scale.top - (pixel.y() - target.top()) / target.height() * scale.height;
  return planeToPosition(scale, {x, y});
}

std::optional<MapScale> computeTileScale(const logdata::TrackBounds& bounds, const QSizeF& panel, int* zoom) {
  if (!bounds.valid || !(panel.width() > 0) || !(panel.height() > 0)) return std::nullopt;
  const double x0 = mercatorX(bounds.minLon), x1 = mercatorX(bounds.maxLon);
  const double y0 = mercatorY(bounds.minLat), y1 = mercatorY(bounds.maxLat);
  int z = kMaxTileZoom;
  while (z > 0) {
    const double world = double(kTilePixels) * double(1 << z);
    if ((x1 - x0) * world <= panel.width() && (y1 - y0) * world <= panel.height()) break;
    --z;
  }
  if (zoom) *zoom = z;
  const double world = double(kTilePixels) * double(1 << z);
  MapScale scale;
  scale.projection = MapProjection::Mercator;
  scale.width = panel.width() / world;
  scale.height = panel.height() / world;
  scale.left = (x0 + x1) / 2 - scale.width / 2;
  scale.top = (y0 + y1) / 2 + scale.height / 2;
  return scale;
}

int tileZoomFor(const MapScale& scale, double targetWidthPixels) {
  if (!(scale.width > 0) || !(targetWidthPixels > 0)) return 0;
  const double z = std::log2(targetWidthPixels / scale.width / kTilePixels);
  return std::clamp(int(std::lround(z)), 0, kMaxTileZoom);
}

logdata::TrackBounds rangeBounds(const logdata::LogStore& store, int from, int to) {
  from = std::max(from, 0);
  to = std::min(to, store.rowCount() - 1);
  logdata::TrackBounds b;
  forEachFix(store, from, to, [&](int, double lon, double lat) {
    if (lon == 0 || lat == 0) return;
    if (!b.valid) {
      b = {lon, lon, lat, lat, true};
      return;
    }
    b.minLon = std::min(b.minLon, lon);
    b.maxLon = std::max(b.maxLon, lon);
    b.minLat = std::min(b.minLat, lat);
    b.maxLat = std::max(b.maxLat, lat);
  });
  return b;
}

MapScale zoomedAbout(const MapScale& scale, const QRectF& target, const QPointF& pixel, double factor) {
  const double fx = (pixel.x() - target.left()) / target.width();
  const double fy = (pixel.y() - target.top()) / target.height();
  const double x = scale.left + fx * scale.width;
  const double y = scale.top - fy * scale.height;
  MapScale zoomed = scale;
  zoomed.width = scale.width / factor;
  zoomed.height = scale.height / factor;
  zoomed.left = x - fx * zoomed.width;
  zoomed.top = y + fy * zoomed.height;
  return zoomed;
}

MapScale pannedBy(const MapScale& scale, const QRectF& target, const QPointF& delta) {
  MapScale moved = scale;
  moved.left -= delta.x() / target.width() * scale.width;
  moved.top += delta.y() / target.height() * scale.height;
  return moved;
}

MapScale resizedTo(const MapScale& scale, const QSizeF& from, const QSizeF& to) {
  if (!(from.width() > 0) || !(from.height() > 0) || !(to.width() > 0) || !(to.height() > 0)) return scale;
  MapScale r = scale;
  const double cx = scale.left + scale.width / 2;
  const double cy = scale.top - scale.height / 2;
  r.width = scale.width / from.width() * to.width();
  r.height = scale.height / from.height() * to.height();
  r.left = cx - r.width / 2;
  r.top = cy + r.height / 2;
  return r;
}

double groundMetres(const GeoPoint& a, const GeoPoint& b) {
  return analysis::haversineMetres(a.lat, a.lon, b.lat, b.lon);
}

namespace {
// The bar's spot and its longest length, in logical pixels.
constexpr double kBarMargin = 12;
constexpr double kBarMaxPixels = 120;

QString metresLabel(double metres) {
  if (metres >= 1000) return QString::number(metres / 1000, 'g', 6) + QStringLiteral(" km");
  return QString::number(metres, 'g', 6) + QStringLiteral(" m");
}
}  // namespace

std::optional<ScaleBar> scaleBarFor(const MapScale& scale, const QRectF& target) {
  if (target.width() < 4 * kBarMargin || target.height() < 4 * kBarMargin) return std::nullopt;
  const double units = target.width() / 800.0 > 1 ? target.width() / 800.0 : 1.0;  // prints: bigger
  const QPointF start(target.left() + kBarMargin * units, target.bottom() - kBarMargin * units);
  const double longest = std::min(kBarMaxPixels * units, target.width() / 3);
  const double across =
      groundMetres(pixelToMap(scale, target, start), pixelToMap(scale, target, start + QPointF(longest, 0)));
  if (!(across > 0) || !std::isfinite(across)) return std::nullopt;
  // The longest round length (1, 2 or 5 times a power of ten) that fits.
  double round = std::pow(10.0, std::floor(std::log10(across)));
  if (5 * round <= across)
    round *= 5;
  else if (2 * round <= across)
    round *= 2;
  ScaleBar bar;
  bar.metres = round;
  bar.start = start;
  bar.end = start + QPointF(longest * round / across, 0);
  bar.label = metresLabel(round);
  return bar;
}

namespace {
// White round a dark colour, black round any other: a mid colour then stands out from dark
// backgrounds by itself and from light ones (most map tiles) by its outline.
QColor contrastingColour(const QColor& colour) { return qGray(colour.rgb()) < 96 ? Qt::white : Qt::black; }
}  // namespace

void drawScaleBar(QPainter& painter, const ScaleBar& bar, const QColor& colour) {
  painter.save();
  const double tick = std::max(4.0, (bar.end.x() - bar.start.x()) / 20);
  const double width = std::max(1.0, tick / 4);
  const double outline = std::max(1.5, width);  // beyond the stroke on each side
  QFont font = painter.font();
  font.setPixelSize(int(std::lround(std::max(9.0, tick * 2.5))));
  QPainterPath label;
  label.addText(QPointF(bar.start.x() + tick / 2, bar.start.y() - tick * 1.4), font, bar.label);
  const QLineF lines[] = {
      {bar.start, bar.end}, {bar.start, bar.start - QPointF(0, tick)}, {bar.end, bar.end - QPointF(0, tick)}};
  // A contrasting outline first: the bar reads on any tile, on the panel colour and where no
  // tile came.
  const QColor halo = contrastingColour(colour);
  painter.setPen(QPen(halo, width + 2 * outline, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawLines(lines, 3);
  painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawLines(lines, 3);
  // The lines crisp, the label smooth.
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.strokePath(label, QPen(halo, 2 * outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.fillPath(label, colour);
  painter.restore();
}

QFont mapNoteFont(const QPainter& painter, const QRectF& target) {
  QFont font = painter.font();
  font.setPixelSize(int(std::lround(std::max(9.0, target.width() / 800.0 * 11))));
  return font;
}

void drawMapNote(QPainter& painter, const QRectF& target, const QString& text, Qt::Alignment corner) {
  if (text.isEmpty()) return;
  painter.save();
  const QFont font = mapNoteFont(painter, target);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const double pad = metrics.height() / 4;
  const QSizeF size(metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + pad);
  const double left = corner & Qt::AlignRight ? target.right() - size.width() : target.left();
  const double top = corner & Qt::AlignBottom ? target.bottom() - size.height() : target.top();
  const QRectF box(QPointF(left, top), size);
  painter.fillRect(box, QColor(255, 255, 255, 200));
  painter.setPen(Qt::black);
  painter.drawText(box, Qt::AlignCenter, text);
  painter.restore();
}

void drawAttribution(QPainter& painter, const QRectF& target, const QString& text) {
  drawMapNote(painter, target, text, Qt::AlignBottom | Qt::AlignRight);
}

namespace {

// A big track is drawn in parts side by side; a small one in one go.
constexpr int kRowsPerPart = 65536;
constexpr int kMaxThreads = 12;
// The canvases of all parts together stay within this.
constexpr double kMaxOwnCanvasBytes = 32.0 * 1024 * 1024;

// The maps of mapToPixel, worked out once for a million rows: linear in the plane.
struct TrackToCanvas {
  double xFactor, xOffset, yFactor, yOffset;
  bool mercator;
  TrackToCanvas(const MapScale& scale, const QRectF& plot)
      : xFactor((scale.projection == MapProjection::Mercator ? 1.0 / 360.0 : scale.lonFactor) / scale.width *
                plot.width()),
        xOffset(plot.left() +
                ((scale.projection == MapProjection::Mercator ? 0.5 : 0.0) - scale.left) / scale.width * plot.width()),
        yFactor(-plot.height() / scale.height),
        yOffset(plot.top() + scale.top / scale.height * plot.height()),
        mercator(scale.projection == MapProjection::Mercator) {}
};

// The segments a part has drawn, by the pixels of their ends. A repeating circuit retraces the
// same pixel segments lap after lap, and a segment whose ends lie within the canvas' slack
// lights pixels that depend on those end pixels only: drawing it again changes nothing.
class DrawnSegments {
 public:
  explicit DrawnSegments(const PixelCanvas& canvas)
      : m_width(canvas.width()),
        m_height(canvas.height()),
        m_slots(m_width < 0xfff0 && m_height < 0xfff0 ? kSlots : 0, kEmpty) {}

  // True when the same segment was drawn before; otherwise it is remembered (maybe in place of
  // another one: a miss only costs a line drawn twice).
  // A segment of another ink goes to another slot (a clash with another ink's slot at worst
  // leaves a segment in the colour of an earlier lap).
  bool drawnBefore(int x0, int y0, int x1, int y1, PixelCanvas::Ink ink) {
    if (m_slots.empty() || !inSlack(x0, y0) || !inSlack(x1, y1)) return false;
    const std::uint64_t key =
        std::uint64_t(x0 + 1) << 48 | std::uint64_t(y0 + 1) << 32 | std::uint64_t(x1 + 1) << 16 | std::uint64_t(y1 + 1);
    std::uint64_t& slot = m_slots[((key + ink) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
    if (slot == key) return true;
    slot = key;
    return false;
  }

 private:
  static constexpr int kSlotBits = 15;
  static constexpr std::size_t kSlots = std::size_t(1) << kSlotBits;
  static constexpr std::uint64_t kEmpty = ~std::uint64_t(0);
  // Ends in these pixels are drawn without cutting (PixelCanvas keeps a pixel of slack).
  bool inSlack(int x, int y) const { return x >= -1 && x <= m_width && y >= -1 && y <= m_height; }
  int m_width, m_height;
  std::vector<std::uint64_t> m_slots;
};

// The Mercator y of latitudes met before: a track's fixes come back to the same few thousand
// latitudes, and the logarithm costs more than all the rest of a fix.
class MercatorMemo {
 public:
  double y(double lat) {
    std::uint64_t bits;
    std::memcpy(&bits, &lat, sizeof bits);
    Entry& entry = m_entries[((bits * 0x9E3779B97F4A7C15ull) >> (64 - kBits))];
    if (entry.lat != lat) entry = {lat, mercatorY(lat)};
    return entry.y;
  }

 private:
  static constexpr int kBits = 12;
  struct Entry {
    double lat = std::numeric_limits<double>::quiet_NaN();  // equal to no latitude
    double y = 0;
  };
  std::vector<Entry> m_entries = std::vector<Entry>(std::size_t(1) << kBits);
};

// Draws the segments that end on the fixes of rows from..to, the first one starting at the last
// fix before `from` (down to row `floor`). A segment is drawn between the pixels its ends fall
// in, so a fix in the pixel of the last drawn one adds nothing: it is passed over.
// Coloured by a channel (`bands` given), each segment takes the ink of its end row's band; rows
// without a value keep `ink`.
void drawTrackPart(PixelCanvas& canvas, PixelCanvas::Ink plainInk, const TrackToCanvas& toCanvas,
                   const logdata::LogStore& store, int floor, int from, int to,
                   const analysis::TrackColouring* colouring = nullptr, const PixelCanvas::Ink* bands = nullptr) {
  constexpr int kValueBlock = 1024;
  float valueBlock[kValueBlock];
  int valueStart = -kValueBlock - 1;
  const int valueCount = colouring ? colouring->values->size() : 0;
  const auto inkOf = [&](int row) {
    if (!colouring || row >= valueCount) return plainInk;
    if (row < valueStart || row >= valueStart + kValueBlock) {
      valueStart = row;
      colouring->values->copyTo(row, std::min(row + kValueBlock, valueCount), valueBlock);
    }
    const int band = colouring->bandOf(valueBlock[row - valueStart]);
    return band < 0 ? plainInk : bands[band];
  };
  std::optional<MercatorMemo> memo;
  if (toCanvas.mercator) memo.emplace();
  const auto project = [&](double lon, double lat) {
    return QPointF(lon * toCanvas.xFactor + toCanvas.xOffset,
                   (memo ? memo->y(lat) : lat) * toCanvas.yFactor + toCanvas.yOffset);
  };
  std::optional<QPointF> last;
  for (int r = from - 1; r >= floor; --r) {
    const double lon = store.longitude(r);
    const double lat = store.latitude(r);
    if (lon != 0 && lat != 0) {
      last = project(lon, lat);
      break;
    }
  }
  DrawnSegments drawn(canvas);
  bool first = true;
  int lastColumn = last ? pixelOf(std::clamp(last->x(), -1e7, 1e7)) : 0;
  int lastRow = last ? pixelOf(std::clamp(last->y(), -1e7, 1e7)) : 0;
  forEachFix(store, from, to, [&](int r, double lon, double lat) {
    if (lon == 0 || lat == 0) return;
    const QPointF p = project(lon, lat);
    const PixelCanvas::Ink ink = inkOf(r);
    const int column = pixelOf(std::clamp(p.x(), -1e7, 1e7));
    const int row = pixelOf(std::clamp(p.y(), -1e7, 1e7));
    if (last) {
      if (column == lastColumn && row == lastRow) return;
      // A step to a neighbouring pixel lights just the two end pixels, as the line would; the
      // first one is lit already unless this is the part's first segment.
      if (std::abs(column - lastColumn) <= 1 && std::abs(row - lastRow) <= 1) {
        if (first) canvas.sharedPixel(lastColumn, lastRow, ink);
        canvas.sharedPixel(column, row, ink);
      } else if (!drawn.drawnBefore(lastColumn, lastRow, column, row, ink)) {
        canvas.sharedLine(*last, p, ink);
      }
      first = false;
    }
    last = p;
    lastColumn = column;
    lastRow = row;
  });
}

}  // namespace

namespace {

// Parts of a many-coloured track are drawn side by side, each on a canvas of its own, and laid on
// the canvas one after the other in row order: where laps cross, the later row's colour shows,
// whatever the threads did first.
void drawColouredTrack(QPainter& painter, PixelCanvas& canvas, PixelCanvas::Ink ink, const TrackToCanvas& toCanvas,
                       const logdata::LogStore& store, int from, int to, const analysis::TrackColouring& colouring) {
  PixelCanvas::Ink bands[analysis::kTrackColourBands];
  for (int b = 0; b < analysis::kTrackColourBands; ++b) bands[b] = canvas.ink(trackBandColour(b));
  const int rows = to - from + 1;
  const double pixels = double(canvas.width()) * double(canvas.height());
  int parts = std::clamp(rows / kRowsPerPart, 1, kMaxThreads);
  if (pixels * parts > kMaxOwnCanvasBytes) parts = 1;
  const int partRows = (rows + parts - 1) / parts;
  if (parts == 1) {
    drawTrackPart(canvas, ink, toCanvas, store, from, from, to, &colouring, bands);
  } else {
    std::vector<PixelCanvas> own;
    own.reserve(std::size_t(parts));
    for (int part = 0; part < parts; ++part) own.push_back(canvas.blankCopy());
    logdata::runChunks(parts, logdata::coresUpTo(kMaxThreads), [&](int part) {
      const int start = from + part * partRows;
      const int end = std::min(start + partRows - 1, to);
      drawTrackPart(own[std::size_t(part)], ink, toCanvas, store, from, start, end, &colouring, bands);
    });
    for (const PixelCanvas& drawn : own) canvas.sharedMerge(drawn);
  }
  canvas.paintOnto(painter);
}

}  // namespace

void drawMapTrack(QPainter& painter, const QRectF& target, const MapScale& scale, const logdata::LogStore& store,
                  int from, int to, const QColor& colour, const analysis::TrackColouring* colouring) {
  from = std::max(from, 0);
  to = std::min({to, store.rowCount() - 1, store.longitudes().size() - 1, store.latitudes().size() - 1});
  if (to <= from) return;
  PixelCanvas canvas(painter, target);
  const PixelCanvas::Ink ink = canvas.ink(colour);
  const TrackToCanvas toCanvas(scale, canvas.plot());
  if (colouring && colouring->values)
    return drawColouredTrack(painter, canvas, ink, toCanvas, store, from, to, *colouring);
  // The track has a single colour, so parts of it can be drawn side by side on several threads.
  const int rows = to - from + 1;
  const int parts = std::clamp(rows / kRowsPerPart, 1, kMaxThreads);
  const int partRows = (rows + parts - 1) / parts;
  // Each part on a canvas of its own, merged when it is done: threads lighting the same cache
  // lines (laps of one circuit) would otherwise take turns owning them. Shared when that costs
  // too much memory (pages at printer resolution).
  const double pixels = double(canvas.width()) * double(canvas.height());
  const bool ownCanvases = parts > 1 && pixels * parts <= kMaxOwnCanvasBytes;
  logdata::runChunks(parts, logdata::coresUpTo(kMaxThreads), [&](int part) {
    const int start = from + part * partRows;
    const int end = std::min(start + partRows - 1, to);
    if (!ownCanvases) {
      drawTrackPart(canvas, ink, toCanvas, store, from, start, end);
      return;
    }
    PixelCanvas own = canvas.blankCopy();
    drawTrackPart(own, ink, toCanvas, store, from, start, end);
    canvas.sharedMerge(own);
  });
  canvas.paintOnto(painter);
}

void drawDashedMapTrack(QPainter& painter, const QRectF& target, const MapScale& scale, const logdata::LogStore& store,
                        int from, int to, const QColor& colour) {
  from = std::max(from, 0);
  to = std::min({to, store.rowCount() - 1, store.longitudes().size() - 1, store.latitudes().size() - 1});
  if (to <= from) return;
  const TrackToCanvas toTarget(scale, target);
  std::optional<MercatorMemo> memo;
  if (toTarget.mercator) memo.emplace();
  // Fixes within the pixel of the last kept one add nothing to the line: the paint engine gets a
  // few points per pixel of track, not a million.
  QPolygonF line;
  int lastColumn = 0, lastRow = 0;
  forEachFix(store, from, to, [&](int, double lon, double lat) {
    if (lon == 0 || lat == 0) return;
    const QPointF p(lon * toTarget.xFactor + toTarget.xOffset,
                    (memo ? memo->y(lat) : lat) * toTarget.yFactor + toTarget.yOffset);
    const int column = pixelOf(std::clamp(p.x(), -1e7, 1e7));
    const int row = pixelOf(std::clamp(p.y(), -1e7, 1e7));
    if (!line.isEmpty() && column == lastColumn && row == lastRow) return;
    lastColumn = column;
    lastRow = row;
    line << QPointF(std::clamp(p.x(), -1e7, 1e7), std::clamp(p.y(), -1e7, 1e7));
  });
  if (line.size() < 2) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(colour, 0, Qt::CustomDashLine);
  pen.setDashPattern({6, 4});
  painter.setPen(pen);
  painter.setClipRect(target);
  painter.drawPolyline(line);
  painter.restore();
}

namespace {

// The box of longitudes and latitudes round a pixel: both projections keep east to the right and
// north up.
struct GeoBox {
  double west, east, south, north;
  GeoBox(const MapScale& scale, const QRectF& target, const QPointF& pixel, double radius) {
    const GeoPoint a = pixelToMap(scale, target, pixel - QPointF(radius, radius));
    const GeoPoint b = pixelToMap(scale, target, pixel + QPointF(radius, radius));
    west = std::min(a.lon, b.lon), east = std::max(a.lon, b.lon);
    south = std::min(a.lat, b.lat), north = std::max(a.lat, b.lat);
  }
  bool meets(double lowLon, double highLon, double lowLat, double highLat) const {
    return highLon >= west && lowLon <= east && highLat >= south && lowLat <= north;
  }
};

double squareOf(const QPointF& p) { return QPointF::dotProduct(p, p); }

// The distance from the pixel to the track (its segments, and lone fixes) of rows from..to, the
// first segment starting at the last fix before `from` (down to row `floor`), and the nearer end
// of the segment it is measured to; none beyond the radius.
std::optional<std::pair<double, int>> nearestSegment(const MapScale& scale, const QRectF& target,
                                                     const logdata::LogStore& store, int floor, int from, int to,
                                                     const QPointF& pixel, double radius) {
  const GeoBox box(scale, target, pixel, radius);
  std::optional<std::pair<double, int>> best;
  double bestSquare = radius * radius;
  bool havePrevious = false;
  double previousLon = 0, previousLat = 0;
  int previousRow = -1;
  for (int r = from - 1; r >= floor; --r) {
    const double lon = store.longitude(r), lat = store.latitude(r);
    if (lon != 0 && lat != 0) {
      havePrevious = true;
      previousLon = lon;
      previousLat = lat;
      previousRow = r;
      break;
    }
  }
  forEachFix(store, from, to, [&](int row, double lon, double lat) {
    if (lon == 0 || lat == 0) return;
    const double lowLon = havePrevious ? std::min(lon, previousLon) : lon;
    const double highLon = havePrevious ? std::max(lon, previousLon) : lon;
    const double lowLat = havePrevious ? std::min(lat, previousLat) : lat;
    const double highLat = havePrevious ? std::max(lat, previousLat) : lat;
    if (box.meets(lowLon, highLon, lowLat, highLat)) {
      const QPointF end = mapToPixel(scale, target, {lon, lat}) - pixel;
      const QPointF start = havePrevious ? mapToPixel(scale, target, {previousLon, previousLat}) - pixel : end;
      // The point of the segment start..end nearest to the pixel (the origin here).
      const QPointF along = end - start;
      const double length = squareOf(along);
      const double t = length > 0 ? std::clamp(-QPointF::dotProduct(start, along) / length, 0.0, 1.0) : 1.0;
      const double square = squareOf(start + along * t);
      if (square < bestSquare || (!best && square == bestSquare)) {
        bestSquare = square;
        const bool endNearer = !havePrevious || squareOf(end) <= squareOf(start);
        best = std::pair{std::sqrt(endNearer ? squareOf(end) : squareOf(start)), endNearer ? row : previousRow};
      }
    }
    havePrevious = true;
    previousLon = lon;
    previousLat = lat;
    previousRow = row;
  });
  return best;
}

// The fix of rows from..to nearest to the pixel within `reach` (the earliest of those as near),
// with its squared distance.
std::optional<std::pair<double, int>> nearestFix(const MapScale& scale, const QRectF& target,
                                                 const logdata::LogStore& store, int from, int to, const QPointF& pixel,
                                                 double reach) {
  const GeoBox box(scale, target, pixel, reach);
  std::optional<std::pair<double, int>> best;
  forEachFix(store, from, to, [&](int row, double lon, double lat) {
    if (lon == 0 || lat == 0 || !box.meets(lon, lon, lat, lat)) return;
    const double square = squareOf(mapToPixel(scale, target, {lon, lat}) - pixel);
    if (!best || square < best->first) best = std::pair{square, row};
  });
  return best;
}

// Runs find(from, to) over parts of from..to side by side and keeps the least of the results
// (the earliest part's on a tie).
template <typename Find>
std::optional<std::pair<double, int>> leastOverParts(int from, int to, Find&& find) {
  const int rows = to - from + 1;
  const int parts = std::clamp(rows / kRowsPerPart, 1, kMaxThreads);
  const int partRows = (rows + parts - 1) / parts;
  std::vector<std::optional<std::pair<double, int>>> found(static_cast<std::size_t>(parts));
  logdata::runChunks(parts, logdata::coresUpTo(kMaxThreads), [&](int part) {
    const int start = from + part * partRows;
    found[std::size_t(part)] = find(start, std::min(start + partRows - 1, to));
  });
  std::optional<std::pair<double, int>> best;
  for (const auto& f : found)
    if (f && (!best || f->first < best->first)) best = f;
  return best;
}

}  // namespace

std::optional<int> nearestTrackRow(const MapScale& scale, const QRectF& target, const logdata::LogStore& store,
                                   int from, int to, const QPointF& pixel, double radius) {
  from = std::max(from, 0);
  to = std::min(to, store.rowCount() - 1);
  if (to < from || !(radius >= 0)) return std::nullopt;
  const auto segment = leastOverParts(from, to, [&](int start, int end) {
    return nearestSegment(scale, target, store, from, start, end, pixel, radius);
  });
  if (!segment) return std::nullopt;
  // The track passes near: the row is the fix nearest to the pixel, which lies no further than
  // the end found.
  const auto [reach, endRow] = *segment;
  const auto fix = leastOverParts(
      from, to, [&](int start, int end) { return nearestFix(scale, target, store, start, end, pixel, reach); });
  return fix ? fix->second : endRow;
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
