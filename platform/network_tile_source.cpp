// Tiles over HTTP with Qt Network: two fetches at a time, queued for the view on screen only, every tile
// checked before it is decoded or stored, a pause that grows while the server keeps failing.
#include "tile_source.h"

#include "checked_tile_cache.h"
#include "tile_check.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace platform {

namespace {

// Tile servers ask clients to keep to two connections.
constexpr int kMaxInFlight = 2;
// A server that neither answers nor fails frees its slot after this long.
constexpr int kTransferTimeoutMs = 15000;
// A failed tile is not asked for again sooner than this.
constexpr qint64 kRetryAfterMs = 30000;
// Bytes the network thread reads ahead of a reply's reader.
constexpr qint64 kReadAheadBytes = 64 * 1024;
// A tile server redirects once or twice (to https, to a mirror); more is a loop.
constexpr int kMaxRedirects = 3;
// After this many failures in a row the server is left alone, first for kFirstPauseMs, twice as
// long each time it fails again, at most kLongestPauseMs.
constexpr int kFailuresBeforePause = 4;
constexpr int kFirstPauseMs = 30000;
constexpr int kLongestPauseMs = 8 * 60 * 1000;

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
  explicit NetworkTileSource(const TileLimits& limits)
      : m_limits(limits),
        m_network(new QNetworkAccessManager(this)),
        m_cache(new CheckedTileCache(tileCacheFolder(), limits.cacheBytes, limits.maxTileBytes, this)) {
    m_clock.start();
    m_network->setCache(m_cache);
    m_network->setTransferTimeout(kTransferTimeoutMs);
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, [this] { emit retryAllowed(); });
  }

  void setUrlTemplate(const QString& urlTemplate) override {
    if (urlTemplate == m_template) return;
    m_template = urlTemplate;
    m_failedAt.clear();
    m_failuresInARow = 0;
    m_pauseMs = kFirstPauseMs;
    m_pause.stop();
    giveUpAllBut({}, true);  // what comes for the old template is of no use
  }

  std::vector<TileKey> fetchOnly(const std::vector<TileKey>& keys) override {
    if (m_template.isEmpty()) return keys;
    giveUpAllBut(std::unordered_set<TileKey, KeyHash>(keys.begin(), keys.end()));
    std::vector<TileKey> refused;
    std::deque<TileKey> queue;
    for (const TileKey& key : keys) {
      const auto fetch = m_fetches.find(key);
      if (fetch != m_fetches.end()) {
        if (!fetch->second) queue.push_back(key);  // queued: in the new order
        continue;
      }
      const auto failed = m_failedAt.find(key);
      if (failed != m_failedAt.end() && m_clock.elapsed() - failed->second < kRetryAfterMs) {
        refused.push_back(key);
        continue;
      }
      if (m_pause.isActive()) {
        refused.push_back(key);
        continue;
      }
      m_failedAt.erase(key);
      m_fetches.emplace(key, nullptr);
      queue.push_back(key);
    }
    m_queue = std::move(queue);
    startNext();
    return refused;
  }

  std::optional<Cached> cached(const TileKey& key) override {
    if (m_template.isEmpty()) return std::nullopt;
    const QUrl url(tileUrl(m_template, key));
    std::unique_ptr<QIODevice> data(m_cache->data(url));
    if (!data) return std::nullopt;
    std::optional<QImage> image = decodeTile(data->readAll(), m_limits.maxTileBytes);
    if (!image) {
      m_cache->remove(url);  // no tile: of no use to anyone
      return std::nullopt;
    }
    const QNetworkCacheMetaData meta = m_cache->metaData(url);
    return Cached{*image, meta.isValid() && meta.expirationDate().isValid() &&
                              meta.expirationDate() > QDateTime::currentDateTimeUtc()};
  }

  int pending() const override { return int(m_fetches.size()); }

 private:
  // Drops the queued fetches of tiles not kept. One in flight runs to its end (aborting it would
  // only cost the server another connection); with `abortInFlight` it is cut off too.
  void giveUpAllBut(const std::unordered_set<TileKey, KeyHash>& kept, bool abortInFlight = false) {
    std::vector<QNetworkReply*> aborted;
    for (auto it = m_fetches.begin(); it != m_fetches.end();) {
      if (kept.contains(it->first) || (it->second && !abortInFlight)) {
        ++it;
        continue;
      }
      if (it->second) aborted.push_back(it->second);
      it = m_fetches.erase(it);
    }
    std::erase_if(m_queue, [&](const TileKey& key) { return !m_fetches.contains(key); });
    for (QNetworkReply* reply : aborted) reply->abort();
  }

  void startNext() {
    while (m_inFlight < kMaxInFlight && !m_queue.empty() && !m_pause.isActive()) {
      const TileKey key = m_queue.front();
      m_queue.pop_front();
      const auto fetch = m_fetches.find(key);
      if (fetch == m_fetches.end() || fetch->second) continue;
      fetch->second = start(key);
    }
  }

  QNetworkReply* start(const TileKey& key) {
    QNetworkRequest request(QUrl(tileUrl(m_template, key)));
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    QNetworkReply* reply = m_network->get(request);
    ++m_inFlight;
    // A reply that says or grows past a tile's cap is no tile: it is cut off before it fills memory.
    // Its bytes are taken as they come, and the network thread reads only a little ahead of that.
    const qint64 cap = m_limits.maxTileBytes;
    reply->setReadBufferSize(kReadAheadBytes);
    auto body = std::make_shared<QByteArray>();
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap] {
      if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > cap) reply->abort();
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, body, cap] {
      *body += reply->read(cap + 1 - body->size());
      if (body->size() > cap) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, key, body] {
      reply->deleteLater();
      --m_inFlight;
      const auto fetch = m_fetches.find(key);
      // A fetch given up meanwhile leaves no trace; the tile may be asked for anew.
      if (fetch != m_fetches.end() && fetch->second == reply) {
        m_fetches.erase(fetch);
        if (reply->isOpen() && body->size() <= m_limits.maxTileBytes)
          *body += reply->read(m_limits.maxTileBytes + 1 - body->size());
        finished(*reply, key, *body);
      }
      startNext();
    });
    return reply;
  }

  void finished(QNetworkReply& reply, const TileKey& key, const QByteArray& body) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    std::optional<QImage> image;
    if (reply.error() == QNetworkReply::NoError && (status == 0 || status == 200)) {
      image = decodeTile(body, m_limits.maxTileBytes);
      if (!image && reply.attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool())
        m_cache->remove(reply.request().url());
    }
    if (!image) {
      failed(key);
      return;
    }
    m_failuresInARow = 0;
    m_pauseMs = kFirstPauseMs;
    emit tileReady(key, *image);
  }

  void failed(const TileKey& key) {
    m_failedAt[key] = m_clock.elapsed();
    emit tileFailed(key);
    if (++m_failuresInARow >= kFailuresBeforePause && !m_pause.isActive()) pause();
  }

  // The server failed tile after tile: the queued tiles will not come now.
  void pause() {
    m_pause.start(m_pauseMs);
    m_pauseMs = std::min(2 * m_pauseMs, kLongestPauseMs);
    m_failuresInARow = 0;
    const std::deque<TileKey> dropped = std::exchange(m_queue, {});
    for (const TileKey& key : dropped) m_fetches.erase(key);
    for (const TileKey& key : dropped) emit tileFailed(key);
  }

  TileLimits m_limits;
  QNetworkAccessManager* m_network;
  CheckedTileCache* m_cache;
  QString m_template;
  std::deque<TileKey> m_queue;
  // Every tile queued (no reply yet) or in flight.
  std::unordered_map<TileKey, QNetworkReply*, KeyHash> m_fetches;
  std::unordered_map<TileKey, qint64, KeyHash> m_failedAt;
  int m_inFlight = 0;
  int m_failuresInARow = 0;
  int m_pauseMs = kFirstPauseMs;
  QTimer m_pause;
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

std::unique_ptr<TileSource> makeNetworkTileSource(const TileLimits& limits) {
  return std::make_unique<NetworkTileSource>(limits);
}

}  // namespace platform
