// Tiles over HTTP with Qt Network: two fetches at a time, a disk cache that follows the server's cache headers.
#include "tile_source.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <deque>
#include <unordered_map>

namespace platform {

namespace {

// Tile servers ask clients to keep to two connections.
constexpr int kMaxInFlight = 2;
// A server that neither answers nor fails frees its slot after this long.
constexpr int kTransferTimeoutMs = 15000;
// A failed tile is not asked for again sooner than this.
constexpr qint64 kRetryAfterMs = 30000;
constexpr qint64 kCacheBytes = 200LL * 1024 * 1024;

QString userAgent() {
  return QStringLiteral("Brennik-Avelor-Viewer/%1.%2.%3")
      .arg(AVELOR_VERSION_MAJOR)
      .arg(AVELOR_VERSION_MINOR)
      .arg(AVELOR_VERSION_PATCH);
}

size_t hashOf(const TileKey& k) { return qHash(k.z) ^ (qHash(k.x) * 31u) ^ (qHash(k.y) * 1000003u); }

struct KeyHash {
  size_t operator()(const TileKey& k) const { return hashOf(k); }
};

class NetworkTileSource : public TileSource {
 public:
  NetworkTileSource() : m_network(new QNetworkAccessManager(this)) {
    m_clock.start();
    m_cache = new QNetworkDiskCache(this);
    m_cache->setCacheDirectory(tileCacheFolder());
    m_cache->setMaximumCacheSize(kCacheBytes);
    m_network->setCache(m_cache);
    m_network->setTransferTimeout(kTransferTimeoutMs);
  }

  void setUrlTemplate(const QString& urlTemplate) override {
    if (urlTemplate == m_template) return;
    m_template = urlTemplate;
    m_queue.clear();
    m_failedAt.clear();
  }

  bool fetch(const TileKey& key) override {
    if (m_template.isEmpty()) return false;
    if (m_waiting.contains(key)) return true;
    const auto failed = m_failedAt.find(key);
    if (failed != m_failedAt.end()) {
      if (m_clock.elapsed() - failed->second < kRetryAfterMs) return false;
      m_failedAt.erase(failed);
    }
    m_waiting.emplace(key, m_template);
    m_queue.push_back(key);
    startNext();
    return true;
  }

  std::optional<Cached> cached(const TileKey& key) override {
    if (m_template.isEmpty()) return std::nullopt;
    const QUrl url(tileUrl(m_template, key));
    std::unique_ptr<QIODevice> data(m_cache->data(url));
    if (!data) return std::nullopt;
    Cached tile;
    if (!tile.image.loadFromData(data->readAll()) || tile.image.isNull()) return std::nullopt;
    const QNetworkCacheMetaData meta = m_cache->metaData(url);
    tile.fresh = meta.isValid() && meta.expirationDate().isValid() &&
                 meta.expirationDate() > QDateTime::currentDateTimeUtc();
    return tile;
  }

  int pending() const override { return int(m_waiting.size()); }

 private:
  void startNext() {
    while (m_inFlight < kMaxInFlight && !m_queue.empty()) {
      const TileKey key = m_queue.front();
      m_queue.pop_front();
      if (!m_waiting.contains(key)) continue;
      QNetworkRequest request(QUrl(tileUrl(m_template, key)));
      request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
      request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
      request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
      QNetworkReply* reply = m_network->get(request);
      ++m_inFlight;
      const QString forTemplate = m_template;
      connect(reply, &QNetworkReply::finished, this, [this, reply, key, forTemplate] {
        reply->deleteLater();
        --m_inFlight;
        finished(*reply, key, forTemplate);
        startNext();
      });
    }
  }

  void finished(QNetworkReply& reply, const TileKey& key, const QString& forTemplate) {
    // A reply for a template given up meanwhile is of no use; the key may be asked for anew.
    if (forTemplate != m_template) return;
    m_waiting.erase(key);
    QImage image;
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply.error() == QNetworkReply::NoError && (status == 0 || status == 200);
    if (ok) image.loadFromData(reply.readAll());
    if (!ok || image.isNull()) {
      m_failedAt[key] = m_clock.elapsed();
      emit tileFailed(key);
      return;
    }
    emit tileReady(key, image);
  }

  QNetworkAccessManager* m_network;
  QNetworkDiskCache* m_cache = nullptr;
  QString m_template;
  std::deque<TileKey> m_queue;
  std::unordered_map<TileKey, QString, KeyHash> m_waiting;
  std::unordered_map<TileKey, qint64, KeyHash> m_failedAt;
  int m_inFlight = 0;
  QElapsedTimer m_clock;
};

}  // namespace

QString tileUrl(const QString& urlTemplate, const TileKey& key) {
  QString url = urlTemplate;
  url.replace(QLatin1String("{z}"), QString::number(key.z));
  url.replace(QLatin1String("{x}"), QString::number(key.x));
  url.replace(QLatin1String("{y}"), QString::number(key.y));
  return url;
}

QString tileCacheFolder() {
  const QString overridden = qEnvironmentVariable("AVELOR_TILE_CACHE");
  if (!overridden.isEmpty()) return overridden;
  return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("tiles"));
}

std::unique_ptr<TileSource> makeNetworkTileSource() {
  return std::make_unique<NetworkTileSource>();
}

}  // namespace platform
