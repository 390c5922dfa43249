// The network tile source against broken and hostile servers on 127.0.0.1: only tiles are shown
// and stored, the disk cache keeps its cap, the view asked for last comes next, a failing server
// is left alone.
#include "platform/tile_check.h"
#include "platform/tile_source.h"
#include "support/tile_server.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QBuffer>
#include <QDateTime>
#include <QNetworkDiskCache>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using platform::TileKey;
using testing_env::TileServer;

// Serves events until the condition holds or the time is up.
template <typename Condition>
bool serveUntil(Condition done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // The condition is asked once more after the loop, so a change made by the last round of events
  // still counts. A condition that is always false turns this into a plain wait with events
  // handled.
  return done();
}

// The cache files in the tile cache folder and their bytes.
qint64 cachedBytes(int* files = nullptr) {
  qint64 bytes = 0;
  int count = 0;
  // The disk cache of Qt keeps each entry in a file ending in ".d" below the folder. Sizes include
  // the stored headers, so an entry is larger than its tile.
  QDirIterator it(platform::tileCacheFolder(), {QStringLiteral("*.d")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    bytes += it.nextFileInfo().size();
    ++count;
  }
  if (files) *files = count;
  return bytes;
}

// The same form as the paths the server records, which lets keys and requests be compared as text:
// {9, 3, 4} becomes "/9/3/4.png".
QString pathOf(const TileKey& k) { return QStringLiteral("/%1/%2/%3.png").arg(k.z).arg(k.x).arg(k.y); }

// Here y comes before the run of x, unlike in the key itself. row(14, 2, 0, 8) gives the tiles x =
// 0 to 7 at y = 2.
std::vector<TileKey> row(int z, int y, int from, int count) {
  std::vector<TileKey> keys;
  for (int x = from; x < from + count; ++x) keys.push_back({z, x, y});
  return keys;
}

// Being sets, these tell which tiles were answered but not how often.
struct Outcome {
  QSet<QString> ready, failed;
};

void record(platform::TileSource& source, Outcome& outcome) {
  // The source is also the context of both connections, so they end with it.
  QObject::connect(&source, &platform::TileSource::tileReady, &source,
                   [&outcome](const TileKey& k, const QImage&) { outcome.ready.insert(pathOf(k)); });
  QObject::connect(&source, &platform::TileSource::tileFailed, &source,
                   [&outcome](const TileKey& k) { outcome.failed.insert(pathOf(k)); });
}

TEST(TileCheck, OnlyWholeTilesOfATileSizeUnderTheCapPass) {
  const QByteArray tile = TileServer::tilePng();
  QByteArray jpeg;
  {
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImage(256, 256, QImage::Format_RGB32).save(&buffer, "JPEG");
  }
  const struct {
    const char* what;
    QByteArray bytes;
    bool tile;
  } cases[] = {
      {"a PNG tile", tile, true},
      {"a JPEG tile", jpeg, true},
      {"a 512-pixel tile", TileServer::tilePng(Qt::red, 512), true},
      {"a 4096-pixel PNG", TileServer::tilePng(Qt::red, 4096), false},
      {"a 300 x 200 PNG", TileServer::pngClaiming(300, 200), false},
      {"a decompression bomb", TileServer::pngClaiming(20000, 20000), false},
      {"a cut PNG", tile.left(tile.size() - 20), false},
      {"a cut JPEG", jpeg.left(jpeg.size() / 2), false},
      {"HTML", "<html><body>no</body></html>", false},
      {"nothing", QByteArray(), false},
      {"a GIF", QByteArray("GIF89a") + QByteArray(100, '\0'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::decodeTile(c.bytes, 1 << 20).has_value(), c.tile) << c.what;
  // The very tile that passes above is refused when the cap is one byte below its length: the cap
  // applies to the encoded bytes.
  EXPECT_FALSE(platform::decodeTile(tile, tile.size() - 1)) << "over the cap";
}

TEST(NetworkTileSource, AnswersThatAreNoTilesAreNeitherShownNorStored) {
  const TileServer::Mode modes[] = {
      TileServer::Mode::WrongSize,   TileServer::Mode::Bomb,        TileServer::Mode::Garbage,
      TileServer::Mode::Html,        TileServer::Mode::Truncated,   TileServer::Mode::Huge,
      TileServer::Mode::HugeChunked, TileServer::Mode::HugeUnsized, TileServer::Mode::NotFound};
  for (const TileServer::Mode mode : modes) {
    // Every mode gets its own server and source, so a source that has begun to avoid a failing
    // server cannot affect the next mode.
    TileServer server(mode);
    auto source = platform::makeNetworkTileSource();
    Outcome outcome;
    record(*source, outcome);
    source->setUrlTemplate(server.urlTemplate());
    // The mode's number serves as x, which gives each round a tile of its own.
    const TileKey key{12, int(mode), 7};
    // An empty answer means that no tile was turned away at once; the failure arrives later as a
    // signal.
    EXPECT_TRUE(source->fetchOnly({key}).empty());
    EXPECT_TRUE(serveUntil([&] { return source->pending() == 0; }, 5000)) << int(mode);
    EXPECT_EQ(outcome.failed, QSet<QString>{pathOf(key)}) << int(mode);
    EXPECT_TRUE(outcome.ready.isEmpty()) << int(mode);
    EXPECT_FALSE(source->cached(key)) << int(mode);
    // Zero bytes for the whole folder, so nothing of the bad answer, nor of the earlier modes, was
    // left on disk.
    EXPECT_EQ(cachedBytes(), 0) << int(mode);
  }
  // The same source stores a real tile, and shows it again from the cache alone.
  TileServer good;
  auto source = platform::makeNetworkTileSource();
  Outcome outcome;
  record(*source, outcome);
  source->setUrlTemplate(good.urlTemplate());
  source->fetchOnly({{12, 1, 7}});
  ASSERT_TRUE(serveUntil([&] { return !outcome.ready.isEmpty(); }, 5000));
  const auto cached = source->cached({12, 1, 7});
  ASSERT_TRUE(cached);
  EXPECT_TRUE(cached->fresh);
  EXPECT_EQ(cached->image.pixelColor(5, 5), TileServer::kTileColour);
  EXPECT_GT(cachedBytes(), 0);
}

TEST(NetworkTileSource, CachedFilesThatAreNoTilesAreDropped) {
  TileServer server;
  const QString url = platform::tileUrl(server.urlTemplate(), {9, 3, 4});
  const QString big = platform::tileUrl(server.urlTemplate(), {9, 3, 5});
  {
    // As an older version left them: whatever the server sent, kept.
    QNetworkDiskCache disk;
    disk.setCacheDirectory(platform::tileCacheFolder());
    // One body is small but HTML, the other is 3 MiB long. The first can only be told by its
    // content, the second already by its size.
    for (const auto& [where, body] :
         {std::pair{url, QByteArray("<html>no</html>")}, std::pair{big, QByteArray(3 << 20, 'x')}}) {
      QNetworkCacheMetaData meta;
      meta.setUrl(QUrl(where));
      meta.setSaveToDisk(true);
      // The entries are valid for another day, so it cannot be their age that gets them dropped.
      meta.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
      // prepare() hands out the device to write to, and insert() takes it back and files the
      // entry. The metadata has to be complete before prepare().
      QIODevice* device = disk.prepare(meta);
      ASSERT_NE(device, nullptr);
      device->write(body);
      disk.insert(device);
    }
  }
  int files = 0;
  ASSERT_GT(cachedBytes(&files), 3 << 20);
  ASSERT_EQ(files, 2);
  auto source = platform::makeNetworkTileSource();
  // Creating the source is enough to remove the large file, before any address is set. The small
  // one stays until it is asked for.
  EXPECT_LT(cachedBytes(), 1 << 20) << "the oversized file goes at once";
  source->setUrlTemplate(server.urlTemplate());
  // The lookup finds the HTML entry, gives no tile and deletes the file, which leaves the folder
  // empty.
  EXPECT_FALSE(source->cached({9, 3, 4}));
  EXPECT_EQ(cachedBytes(&files), 0);
  EXPECT_EQ(files, 0);
}

TEST(NetworkTileSource, TheDiskCacheKeepsItsCapDroppingTheOldestTiles) {
  TileServer server;
  const qint64 tileBytes = TileServer::tilePng().size();
  platform::TileLimits limits;
  limits.maxTileBytes = 2 * tileBytes;
  // The cap lies well below the forty tiles fetched here, so some have to go. The 1024 bytes per
  // tile allow for the headers stored with it.
  limits.cacheBytes = 24 * (tileBytes + 1024);  // room for some twenty tiles with their headers
  auto source = platform::makeNetworkTileSource(limits);
  Outcome outcome;
  record(*source, outcome);
  source->setUrlTemplate(server.urlTemplate());
  for (int batch = 0; batch < 5; ++batch) {
    source->fetchOnly(row(14, batch, 0, 8));
    // Each batch has to finish before the next is asked for, because fetchOnly() drops what is
    // still queued. It also makes batch 0 clearly the oldest.
    ASSERT_TRUE(serveUntil([&] { return source->pending() == 0; }, 5000));
  }
  // All forty were shown, including those that have since left the cache.
  EXPECT_EQ(outcome.ready.size(), 40);
  EXPECT_LE(cachedBytes(), limits.cacheBytes);
  EXPECT_TRUE(source->cached({14, 7, 4})) << "the newest tile stays";
  EXPECT_FALSE(source->cached({14, 0, 0})) << "the oldest went";
}

TEST(NetworkTileSource, TheTilesAskedForLastComeNextAndQueuedOthersAreDropped) {
  TileServer server;
  // The delay holds the first two requests open while the view changes below.
  server.setDelayMs(300);
  auto source = platform::makeNetworkTileSource();
  Outcome outcome;
  record(*source, outcome);
  source->setUrlTemplate(server.urlTemplate());
  const std::vector<TileKey> old = row(10, 1, 0, 12);
  source->fetchOnly(old);
  // Twelve tiles are wanted, but only two requests reach the server, and the other ten wait in the
  // source's queue.
  ASSERT_TRUE(serveUntil([&] { return server.paths().size() == 2; }, 3000));  // two in flight
  const std::vector<TileKey> now = row(11, 5, 20, 4);
  EXPECT_TRUE(source->fetchOnly(now).empty());
  EXPECT_EQ(source->pending(), 2 + 4) << "the two in flight end as they would";
  ASSERT_TRUE(serveUntil([&] { return outcome.ready.size() == 6; }, 5000));
  QSet<QString> wanted;
  for (const TileKey& k : now) wanted.insert(pathOf(k));
  // The first two tiles of the old row were under way and still arrive; its other ten appear
  // neither here nor among the failures.
  EXPECT_EQ(outcome.ready, wanted + QSet<QString>({pathOf(old[0]), pathOf(old[1])}));
  EXPECT_TRUE(outcome.failed.isEmpty()) << "a fetch given up is no failure";
  for (const QString& path : server.paths().mid(2)) EXPECT_TRUE(wanted.contains(path)) << path.toStdString();
  // Two old tiles and four new ones: the ten dropped from the queue never cost a request.
  EXPECT_EQ(server.paths().size(), 6);
}

TEST(NetworkTileSource, ARedirectLoopIsCutShortAndTheFailingServerLeftAlone) {
  TileServer server(TileServer::Mode::RedirectLoop);
  auto source = platform::makeNetworkTileSource();
  Outcome outcome;
  record(*source, outcome);
  source->setUrlTemplate(server.urlTemplate());
  // Far more tiles than the few the source tries before it gives the server a rest.
  const std::vector<TileKey> view = row(13, 2, 0, 41);
  EXPECT_TRUE(source->fetchOnly(view).empty());
  ASSERT_TRUE(serveUntil([&] { return source->pending() == 0; }, 5000));
  EXPECT_EQ(outcome.failed.size(), 41) << "every tile is given up: none will come now";
  // A few tiles, a few hops each; then nothing while the server rests. Six tiles of four hops,
  // with room for the odd request Qt sends again when the server closed its connection first.
  const qsizetype asked = server.paths().size();
  EXPECT_LE(asked, 6 * 4 + 8);
  // While the server rests, fetchOnly() returns all 41 keys at once as turned away, instead of
  // queueing them.
  EXPECT_EQ(source->fetchOnly(view).size(), view.size());
  // Half a second of handling events gives a late or hidden request the chance to show up in the
  // count below.
  serveUntil([] { return false; }, 500);
  EXPECT_EQ(server.paths().size(), asked);
}

}  // namespace
