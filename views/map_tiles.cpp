/*
 * Turns a Mercator frame into the tile keys it covers, draws those at hand and has the rest
 * fetched. A lookup tries the memory cache, then the source's local copy, which atHand() moves
 * into memory. request() hands the remaining keys to the source, whose signals lead back through
 * keep() to tilesChanged(). The sets of failed, stale and not-on-disk keys decide what is waited
 * for, fetched again or looked up.
 */
#include "map_tiles.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace views {

namespace {
// Decoded tiles kept in memory, counted in kilobytes: a few screens' worth (256 KB a tile).
constexpr int kKeptKilobytes = 64 * 1024;
// A missing tile is drawn from a tile this many levels coarser at most (a 4-pixel part of it).
constexpr int kCoarserLevels = 6;
// Tiles beyond a sane count (a huge print target) are not asked for.
constexpr int kMaxTilesInView = 400;
}  // namespace

std::vector<platform::TileKey> tilesInView(const MapScale& scale, int zoom) {
  std::vector<platform::TileKey> keys;
  if (scale.projection != MapProjection::Mercator || zoom < 0 || zoom > kMaxTileZoom) return keys;
  const int n = 1 << zoom;
  // At zoom 2 there are 4 columns: a frame from x 0.3 to 0.7 gives 1.2 and 2.8, so columns 1 and
  // 2. The clamp matters at x = 1, which would otherwise give column 4.
  const auto column = [n](double x) { return std::clamp(int(std::floor(x * n)), 0, n - 1); };
  // Tile rows count from the north: row = (1 - y) × n.
  const int x0 = column(scale.left), x1 = column(scale.left + scale.width);
  const int y0 = column(1 - scale.top), y1 = column(1 - (scale.top - scale.height));
  if (double(x1 - x0 + 1) * double(y1 - y0 + 1) > kMaxTilesInView) return keys;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) keys.push_back({zoom, x, y});
  return keys;
}

namespace {
// The tiles from the middle of the frame outwards, so the middle of the map fills in first.
void sortMiddleFirst(std::vector<platform::TileKey>& keys, const MapScale& scale, int zoom) {
  const double n = double(1 << zoom);
  // Both centres are in tile units, with y flipped to count from the north as the keys do; the 0.5
  // added to a key below compares tile middles, not corners.
  const double cx = (scale.left + scale.width / 2) * n, cy = (1 - scale.top + scale.height / 2) * n;
  std::stable_sort(keys.begin(), keys.end(), [cx, cy](const auto& a, const auto& b) {
    return std::hypot(a.x + 0.5 - cx, a.y + 0.5 - cy) < std::hypot(b.x + 0.5 - cx, b.y + 0.5 - cy);
  });
}
}  // namespace

QRectF tileRect(const MapScale& scale, const QRectF& target, const platform::TileKey& key) {
  const double n = double(1 << key.z);
  const double left = key.x / n, right = (key.x + 1) / n;
  const double top = 1 - key.y / n, bottom = 1 - (key.y + 1) / n;
  const auto px = [&](double x) { return target.left() + (x - scale.left) / scale.width * target.width(); };
  const auto py = [&](double y) { return target.top() + (scale.top - y) / scale.height * target.height(); };
  return QRectF(QPointF(px(left), py(top)), QPointF(px(right), py(bottom)));
}

MapTiles::MapTiles(QObject* parent) : QObject(parent), m_images(kKeptKilobytes) {}

MapTiles::~MapTiles() = default;

quint64 MapTiles::cacheKey(const platform::TileKey& k) {
  // x and y get 29 bits each and the level the bits above them; at kMaxTileZoom a column or row
  // needs 19 bits, so the fields don't overlap.
  return (quint64(k.z) << 58) | (quint64(quint32(k.x)) << 29) | quint64(quint32(k.y));
}

platform::TileSource& MapTiles::source() {
  if (!m_source) {
    m_source = platform::makeNetworkTileSource();
    m_source->setUrlTemplate(m_template);
    connect(m_source.get(), &platform::TileSource::tileReady, this,
            [this](const platform::TileKey& key, const QImage& image) {
              m_notOnDisk.clear();  // the local cache may hold more now
              m_stale.remove(cacheKey(key));
              m_failing = false;
              // The image has to be in memory before the signal, since a slot that draws at once
              // looks it up there.
              keep(key, image);
              emit tilesChanged();
            });
    connect(m_source.get(), &platform::TileSource::tileFailed, this, [this](const platform::TileKey& key) {
      m_failed.insert(cacheKey(key));
      if (!m_failing) {
        m_failing = true;
        emit tilesChanged();  // the map says so
      }
    });
    connect(m_source.get(), &platform::TileSource::retryAllowed, this, [this] {
      if (m_lastRequest) request(m_lastRequest->first, m_lastRequest->second);
    });
  }
  return *m_source;
}

void MapTiles::configure(bool enabled, const QString& urlTemplate, const QString& attribution) {
  // Tiles of one template must not mix with those of another; switching off and on with the same
  // template keeps them in memory.
  if (urlTemplate != m_template) {
    m_images.clear();
    m_failed.clear();
    m_stale.clear();
    m_failing = false;
  }
  m_notOnDisk.clear();
  m_enabled = enabled;
  m_template = urlTemplate;
  m_attribution = attribution;
  if (m_source) m_source->setUrlTemplate(m_template);
}

const QImage* MapTiles::atHand(const platform::TileKey& key) {
  if (const QImage* image = m_images.object(cacheKey(key))) return image;
  if (!m_enabled || m_notOnDisk.contains(cacheKey(key))) return nullptr;
  const auto cached = source().cached(key);
  if (!cached) {
    m_notOnDisk.insert(cacheKey(key));
    return nullptr;
  }
  // A stale copy is shown while the server is asked again.
  if (!cached->fresh) m_stale.insert(cacheKey(key));
  keep(key, cached->image);
  // Looked up again because the cache owns the converted image and drops one that costs more than
  // its whole limit. The pointer holds only until a later insert or clear removes the image.
  return m_images.object(cacheKey(key));
}

std::optional<std::pair<const QImage*, QRectF>> MapTiles::coarserAtHand(const platform::TileKey& key) {
  for (int up = 1; up <= std::min(kCoarserLevels, key.z); ++up) {
    const platform::TileKey coarser{key.z - up, key.x >> up, key.y >> up};
    const QImage* image = atHand(coarser);
    if (!image) continue;
    const double side = double(image->width()) / double(1 << up);
    const int within = (1 << up) - 1;
    // For key 5/13/6 found two levels up, the coarser tile is 3/3/1 and a 256-pixel image has
    // parts of 64 pixels. 13 & 3 = 1 and 6 & 3 = 2, so the part starts at (64, 128).
    return std::pair{image, QRectF((key.x & within) * side, (key.y & within) * side, side, side)};
  }
  return std::nullopt;
}

void MapTiles::request(const MapScale& scale, int zoom) {
  if (!m_enabled) return;
  m_lastRequest = std::pair{scale, zoom};
  m_failed.clear();
  std::vector<platform::TileKey> keys = tilesInView(scale, zoom);
  sortMiddleFirst(keys, scale, zoom);
  // atHand() has to run first: it may load a stale copy from disk and mark it, and the second test
  // then leaves that key in the list to be fetched.
  std::erase_if(keys, [this](const auto& key) { return atHand(key) && !m_stale.contains(cacheKey(key)); });
  const std::vector<platform::TileKey> refused = source().fetchOnly(keys);
  // A refused key counts as failed so that waitFor() doesn't wait for it.
  for (const platform::TileKey& key : refused) m_failed.insert(cacheKey(key));
  if (!refused.empty() && !m_failing) {
    m_failing = true;
    emit tilesChanged();
  }
}

void MapTiles::keep(const platform::TileKey& key, const QImage& image) {
  // Tiles are drawn many times: kept in the screen's own format, drawing them is a plain copy.
  auto* kept = new QImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  // The cache takes ownership. A 256 by 256 tile costs 256 of the 65536 kilobytes, so 256 such
  // tiles fit; the minimum of 1 stops tiny images from counting as free.
  m_images.insert(cacheKey(key), kept, std::max<qsizetype>(1, kept->sizeInBytes() / 1024));
  m_failed.remove(cacheKey(key));
}

bool MapTiles::settled(const platform::TileKey& key) const {
  return m_images.contains(cacheKey(key)) || m_failed.contains(cacheKey(key));
}

int MapTiles::draw(QPainter& painter, const QRectF& target, const MapScale& scale, int zoom) {
  if (!m_enabled) return 0;
  painter.save();
  painter.setClipRect(target, Qt::IntersectClip);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  int missing = 0;
  for (const platform::TileKey& key : tilesInView(scale, zoom)) {
    if (const QImage* image = atHand(key)) {
      painter.drawImage(tileRect(scale, target, key), *image);
      continue;
    }
    ++missing;
    if (const auto coarser = coarserAtHand(key))
      painter.drawImage(tileRect(scale, target, key), *coarser->first, coarser->second);
  }
  painter.restore();
  return missing;
}

bool MapTiles::waitFor(const MapScale& scale, int zoom, int timeoutMs) {
  if (!m_enabled) return true;
  request(scale, zoom);
  const std::vector<platform::TileKey> keys = tilesInView(scale, zoom);
  const auto allSettled = [&] {
    return std::all_of(keys.begin(), keys.end(), [&](const auto& k) { return settled(k); });
  };
  // A negative time would mean no limit to QDeadlineTimer, so it is raised to 0, which skips the
  // loop below.
  QDeadlineTimer deadline(std::max(timeoutMs, 0));
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(10);
  connect(&poll, &QTimer::timeout, &loop, [&] {
    if (allSettled() || deadline.hasExpired()) loop.quit();
  });
  if (!allSettled() && !deadline.hasExpired()) {
    poll.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  // Failed tiles end the wait but are not in memory, so a single one makes the result false.
  return std::all_of(keys.begin(), keys.end(), [&](const auto& k) { return m_images.contains(cacheKey(k)); });
}

}  // namespace views
