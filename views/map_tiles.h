// The map's background tiles: which tiles a frame needs, asking the tile source for them, drawing those at hand.
#pragma once

#include "map_renderer.h"
#include "platform/tile_source.h"

#include <QCache>
#include <QSet>
#include <QImage>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace views {

// The tiles of zoom level z that the frame shows over a target (columns and rows within the world).
std::vector<platform::TileKey> tilesInView(const MapScale& scale, int zoom);
// Where a tile lands on the target under the frame.
QRectF tileRect(const MapScale& scale, const QRectF& target, const platform::TileKey& key);

class MapTiles : public QObject {
  Q_OBJECT
 public:
  explicit MapTiles(QObject* parent = nullptr);
  ~MapTiles() override;

  // Background on or off, the server's template and its credit. Off, nothing is ever fetched.
  void configure(bool enabled, const QString& urlTemplate, const QString& attribution);
  bool enabled() const { return m_enabled; }
  const QString& attribution() const { return m_attribution; }

  // Asks for the tiles the frame shows that are not at hand (the local cache first), and for
  // those only: fetches for an earlier frame are given up. Never waits.
  void request(const MapScale& scale, int zoom);
  // The tiles of the frame that are at hand (memory or the local cache) drawn over the target;
  // where one is missing, the part of a coarser tile at hand that covers it, scaled. Returns
  // how many tiles of the frame are missing (drawn coarser or not at all).
  int draw(QPainter& painter, const QRectF& target, const MapScale& scale, int zoom);
  // The last tiles asked for failed and none came since: the server is unreachable or broken.
  bool failing() const { return m_failing; }
  // Serves events until every tile the frame shows is at hand or failed, or the time is up.
  // True when all of them are at hand.
  bool waitFor(const MapScale& scale, int zoom, int timeoutMs);
  // A tile of the frame is at hand or failed for good this time.
  bool settled(const platform::TileKey& key) const;
  // Puts a tile at hand (what arrives from the source; benchmarks fill it directly).
  void keep(const platform::TileKey& key, const QImage& image);

 signals:
  // A tile came: the map draws again.
  void tilesChanged();

 private:
  const QImage* atHand(const platform::TileKey& key);
  // The nearest coarser tile at hand that covers the key, and its part that does.
  std::optional<std::pair<const QImage*, QRectF>> coarserAtHand(const platform::TileKey& key);
  static quint64 cacheKey(const platform::TileKey& key);
  platform::TileSource& source();

  bool m_enabled = false;
  QString m_template;
  QString m_attribution;
  std::unique_ptr<platform::TileSource> m_source;
  QCache<quint64, QImage> m_images;
  QSet<quint64> m_failed;     // failed since the last request: not waited for
  QSet<quint64> m_notOnDisk;  // not in the local cache when last looked for (until a tile comes)
  QSet<quint64> m_stale;      // at hand from the local cache, past the server's freshness
  bool m_failing = false;
  // The frame last asked for: asked again when the server may be tried again.
  std::optional<std::pair<MapScale, int>> m_lastRequest;
};

}  // namespace views
