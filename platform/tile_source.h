// Map background tiles behind an interface: asynchronous fetches and a look into the local cache.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace platform {

// One tile of the Web Mercator pyramid: zoom level z, column x, row y (0 at the north-west).
struct TileKey {
  int z = 0;
  int x = 0;
  int y = 0;
  bool operator==(const TileKey&) const = default;
};

// Where tiles come from. Fetches never block: a tile that arrives is announced by tileReady,
// one that fails by tileFailed; neither is shown to the user.
class TileSource : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // The server's URL template with {z}, {x} and {y}; changing it drops the queued fetches.
  virtual void setUrlTemplate(const QString& urlTemplate) = 0;
  // Queues a fetch unless the tile is already queued or in flight; false when the tile failed a
  // moment ago and is not asked for again yet.
  virtual bool fetch(const TileKey& key) = 0;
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
};

// The URL of a tile from a template with {z}, {x} and {y}.
QString tileUrl(const QString& urlTemplate, const TileKey& key);

// Qt Network with a size-capped disk cache: AVELOR_TILE_CACHE when set, else "tiles" in the
// per-user cache location.
std::unique_ptr<TileSource> makeNetworkTileSource();
QString tileCacheFolder();

}  // namespace platform
