#include "checked_tile_cache.h"

#include "tile_check.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QNetworkDiskCache>
#include <algorithm>

namespace platform {

namespace {

// Room for a cache file's own header beside the tile.
constexpr qint64 kCacheFileHeaderBytes = 4 * 1024;

// Holds a reply's bytes up to the cap; past it, it takes no more and the reply is no tile.
class CappedBuffer : public QBuffer {
 public:
  explicit CappedBuffer(qint64 cap) : m_cap(cap) { open(QIODevice::WriteOnly); }
  bool overflowed() const { return m_overflowed; }

 protected:
  qint64 writeData(const char* data, qint64 length) override {
    if (m_overflowed || size() + length > m_cap) {
      m_overflowed = true;
      return -1;
    }
    return QBuffer::writeData(data, length);
  }

 private:
  qint64 m_cap;
  bool m_overflowed = false;
};

qint64 declaredLength(const QNetworkCacheMetaData& metaData) {
  for (const auto& [name, value] : metaData.rawHeaders())
    if (name.compare("content-length", Qt::CaseInsensitive) == 0) return value.trimmed().toLongLong();
  return -1;
}

// Files that cannot hold a tile (left by older versions, or by a hostile server before tiles
// were checked) go at once: reading them back would cost their whole size in memory.
void dropOversizedFiles(const QString& folder, qint64 maxFileBytes) {
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info = it.nextFileInfo();
    if (info.size() > maxFileBytes) QFile::remove(info.filePath());
  }
}

}  // namespace

CheckedTileCache::CheckedTileCache(const QString& folder, qint64 maxBytes, qint64 maxTileBytes, QObject* parent)
    : QAbstractNetworkCache(parent), m_disk(new QNetworkDiskCache(this)), m_maxTileBytes(maxTileBytes) {
  dropOversizedFiles(folder, maxTileBytes + kCacheFileHeaderBytes);
  m_disk->setCacheDirectory(folder);
  // The disk cache trims itself before it stores a file, not after: room for one more file keeps
  // the folder under the cap.
  m_disk->setMaximumCacheSize(std::max(maxBytes - maxTileBytes - kCacheFileHeaderBytes, maxBytes / 2));
  m_disk->cacheSize();  // measures the folder, trimming it to the cap
}

CheckedTileCache::~CheckedTileCache() {
  for (const Incoming& incoming : std::as_const(m_incoming)) delete incoming.buffer;
}

QNetworkCacheMetaData CheckedTileCache::metaData(const QUrl& url) { return m_disk->metaData(url); }

void CheckedTileCache::updateMetaData(const QNetworkCacheMetaData& metaData) { m_disk->updateMetaData(metaData); }

QIODevice* CheckedTileCache::data(const QUrl& url) { return m_disk->data(url); }

bool CheckedTileCache::remove(const QUrl& url) {
  // Also how the network layer gives up an insertion (an aborted or failed reply).
  for (auto it = m_incoming.begin(); it != m_incoming.end(); ++it) {
    if (it->metaData.url() != url) continue;
    delete it->buffer;
    m_incoming.erase(it);
    return true;
  }
  return m_disk->remove(url);
}

qint64 CheckedTileCache::cacheSize() const { return m_disk->cacheSize(); }

QIODevice* CheckedTileCache::prepare(const QNetworkCacheMetaData& metaData) {
  if (!metaData.isValid() || !metaData.saveToDisk() || declaredLength(metaData) > m_maxTileBytes) return nullptr;
  auto* buffer = new CappedBuffer(m_maxTileBytes);
  m_incoming.insert(buffer, {metaData, buffer});
  return buffer;
}

void CheckedTileCache::insert(QIODevice* device) {
  const auto it = m_incoming.find(device);
  if (it == m_incoming.end()) return;
  const Incoming incoming = *it;
  m_incoming.erase(it);
  const QByteArray& bytes = incoming.buffer->data();
  if (!static_cast<CappedBuffer*>(incoming.buffer)->overflowed() && decodeTile(bytes, m_maxTileBytes)) {
    if (QIODevice* file = m_disk->prepare(incoming.metaData)) {
      if (file->write(bytes) == bytes.size())
        m_disk->insert(file);
      else
        m_disk->remove(incoming.metaData.url());
    }
  }
  delete incoming.buffer;
}

void CheckedTileCache::clear() {
  for (const Incoming& incoming : std::as_const(m_incoming)) delete incoming.buffer;
  m_incoming.clear();
  m_disk->clear();
}

}  // namespace platform
