// Map background tiles behind an interface: asynchronous fetches and a look into the local cache.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// One tile of the Web Mercator pyramid: zoom level z, column x, row y (0 at the north-west).
struct TileKey {
  int z = 0;
  int x = 0;
  int y = 0;
  bool operator==(const TileKey&) const = default;
};

// Where tiles come from. Fetches never block: a tile that arrives is announced by tileReady,
// one that fails by tileFailed.
class TileSource : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // The server's URL template with {z}, {x} and {y}; changing it drops the queued fetches.
  virtual void setUrlTemplate(const QString& urlTemplate) = 0;
  // The tiles wanted now, the first first: queued fetches of other tiles are given up (the view
  // they were for is gone); those in flight end as they would. Returns the wanted tiles that will not come this time:
  // they failed a moment ago, or the server failed tile after tile and is left alone a while.
  virtual std::vector<TileKey> fetchOnly(const std::vector<TileKey>& keys) = 0;
  // The tile as the local cache holds it, without touching the network; `fresh` while the
  // server's cache headers still vouch for it.
  struct Cached {
    QImage image;
    bool fresh = false;
  };
  virtual std::optional<Cached> cached(const TileKey& key) = 0;
  // Fetches queued or in flight.
  virtual int pending() const = 0;

 signals:
  void tileReady(const platform::TileKey& key, const QImage& image);
  void tileFailed(const platform::TileKey& key);
  // The pause after failures is over: tiles may be asked for again.
  void retryAllowed();
};

// The URL of a tile from a template with {z}, {x} and {y}.
QString tileUrl(const QString& urlTemplate, const TileKey& key);

// What the network source lets in: a tile's bytes (above it a download is aborted), the disk
// cache's bytes (the oldest tiles go first).
struct TileLimits {
  qint64 maxTileBytes = 1024 * 1024;
  qint64 cacheBytes = 200LL * 1024 * 1024;
};

// Qt Network with a size-capped disk cache of checked tiles: AVELOR_TILE_CACHE when set, else
// "tiles" in the per-user cache location.
std::unique_ptr<TileSource> makeNetworkTileSource(const TileLimits& limits = {});
QString tileCacheFolder();

}  // namespace platform
