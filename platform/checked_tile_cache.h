// The tiles' disk cache: what the network layer hands it is held in memory until the reply is
// complete, and only a checked tile reaches the disk; the folder stays under a byte cap, the
// oldest tiles dropped first.
#pragma once

#include <QAbstractNetworkCache>
#include <QHash>

class QBuffer;
class QNetworkDiskCache;

namespace platform {

class CheckedTileCache : public QAbstractNetworkCache {
 public:
  CheckedTileCache(const QString& folder, qint64 maxBytes, qint64 maxTileBytes, QObject* parent);
  ~CheckedTileCache() override;

  QNetworkCacheMetaData metaData(const QUrl& url) override;
  void updateMetaData(const QNetworkCacheMetaData& metaData) override;
  QIODevice* data(const QUrl& url) override;
  bool remove(const QUrl& url) override;
  qint64 cacheSize() const override;
  QIODevice* prepare(const QNetworkCacheMetaData& metaData) override;
  void insert(QIODevice* device) override;
  void clear() override;

 private:
  struct Incoming {
    QNetworkCacheMetaData metaData;
    QBuffer* buffer;
  };
  QNetworkDiskCache* m_disk;
  qint64 m_maxTileBytes;
  QHash<QIODevice*, Incoming> m_incoming;
};

}  // namespace platform
