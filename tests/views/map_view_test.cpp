// The map under the hand and over tiles, on the real main window against a tile server on 127.0.0.1.
#include "app/main_window.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "support/tile_server.h"
#include "support/window_fixture.h"
#include "views/map_panel.h"
#include "session/log_session.h"
#include "views/map_tiles.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QSet>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testing_env::TileServer;

class MapView : public ::testing::Test {
 protected:
  void openWindow() {
    window = std::make_unique<app::MainWindow>();
    window->show();
    testing_env::installSampleLog();
    window->session().open(QStringLiteral("Demo_Flight"));
  }
  void useTiles(const TileServer& server) {
    core::writeSetting("Map_Background", "1");
    core::writeSetting("Map_Tiles", server.urlTemplate());
  }
  views::MapPanel* map() { return testing_env::findWidget<views::MapPanel>(*window, QStringLiteral("Mapa")); }
  QMenu* popup() { return window->findChild<QMenu*>(QStringLiteral("ocult")); }
  // The spot the pop-up offers: latitude, longitude, as the link's texts.
  QStringList offered() { return window->findChild<QAction*>(QStringLiteral("PintaPunt"))->data().toStringList(); }
  // The link's texts of a position, as the map-link command writes them.
  static QStringList texts(const views::GeoPoint& p) {
    return {core::shortestDecimal(p.lat), core::shortestDecimal(p.lon)};
  }
  // On a moved view the click answers once no second click can follow.
  void click(const QPoint& at) {
    const bool moved = map()->viewMoved();
    QTest::mouseClick(map(), Qt::LeftButton, {}, at);
    if (moved) serveFor(QApplication::doubleClickInterval() + 50);
    if (popup()->isVisible()) popup()->hide();
  }
  template <typename Condition>
  static bool serveUntil(Condition done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
  }
  static void serveFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  int firstFix() {
    for (int r = 0; r < window->logStore().rowCount(); ++r)
      if (views::hasFix(window->logStore(), r)) return r;
    return -1;
  }

  std::unique_ptr<app::MainWindow> window;
};

QString tilePath(const platform::TileKey& k) { return QStringLiteral("/%1/%2/%3.png").arg(k.z).arg(k.x).arg(k.y); }

TEST_F(MapView, TilesOfTheLargestFittingLevelComeOnceAndLieUnderTheTrack) {
  TileServer server;
  useTiles(server);
  openWindow();
  views::MapPanel* m = map();
  ASSERT_TRUE(m->tilesShown());
  ASSERT_TRUE(m->waitForVisibleTiles(5000));

  // The level: the track fits the panel at it, not at the next one.
  const logdata::TrackBounds& b = window->logStore().bounds();
  const int z = m->tileZoom();
  const auto extent = [&](int level) {
    const double world = 256.0 * std::pow(2.0, level);
    return QSizeF((views::mercatorX(b.maxLon) - views::mercatorX(b.minLon)) * world,
                  (views::mercatorY(b.maxLat) - views::mercatorY(b.minLat)) * world);
  };
  EXPECT_TRUE(extent(z).width() <= m->width() && extent(z).height() <= m->height());
  EXPECT_FALSE(extent(z + 1).width() <= m->width() && extent(z + 1).height() <= m->height());

  // Asked for: exactly the tiles of the view, each once, and they hold every fix.
  QSet<QString> asked(server.paths().begin(), server.paths().end());
  EXPECT_EQ(asked.size(), server.paths().size());
  QSet<QString> expected;
  for (const auto& k : views::tilesInView(*m->scale(), z)) expected.insert(tilePath(k));
  EXPECT_EQ(asked, expected);
  const double n = std::pow(2.0, z);
  for (int r = 0; r < window->logStore().rowCount(); r += 37) {
    if (!views::hasFix(window->logStore(), r)) continue;
    const views::GeoPoint p = views::fixOf(window->logStore(), r);
    const platform::TileKey k{z, int(views::mercatorX(p.lon) * n), int((1 - views::mercatorY(p.lat)) * n)};
    EXPECT_TRUE(asked.contains(tilePath(k))) << r;
  }
  EXPECT_TRUE(server.userAgent().startsWith("Brennik-Avelor-Viewer/")) << server.userAgent().constData();

  // The picture: tiles under the track, the credit in a corner.
  const QImage image = m->image();
  int tile = 0, track = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      const QColor c = image.pixelColor(x, y);
      tile += c == TileServer::kTileColour;
      track += c == QColor(0, 255, 0);
    }
  EXPECT_GT(tile, image.width() * image.height() / 8);
  EXPECT_GT(track, 20);

  // A fix is offered where it is drawn, through the same projection (the right button offers a
  // spot on the track; the left one picks its row).
  const views::GeoPoint fix = views::fixOf(window->logStore(), firstFix() + 200);
  const QPointF at = *m->pixelFor(fix);
  const views::GeoPoint back = *m->positionAt(at);
  EXPECT_NEAR(back.lon, fix.lon, 1e-6);
  EXPECT_NEAR(back.lat, fix.lat, 1e-6);
  QTest::mouseClick(m, Qt::RightButton, {}, at.toPoint());
  EXPECT_TRUE(popup()->isVisible());
  popup()->hide();
  EXPECT_EQ(offered(), texts(*m->positionAt(QPointF(at.toPoint()))));

  // A second window: the tiles come from the cache, nothing more is asked for.
  const int askedBefore = server.paths().size();
  window.reset();
  openWindow();
  EXPECT_TRUE(map()->waitForVisibleTiles(2000));
  EXPECT_EQ(server.paths().size(), askedBefore);
  EXPECT_TRUE(testing_env::services().prompts.calls().empty());
}

TEST_F(MapView, WithoutTheBackgroundNothingIsFetched) {
  TileServer server;
  core::writeSetting("Map_Tiles", server.urlTemplate());
  openWindow();
  EXPECT_FALSE(map()->tilesShown());
  EXPECT_TRUE(map()->waitForVisibleTiles(100));
  serveFor(200);
  EXPECT_TRUE(server.paths().isEmpty());
  EXPECT_FALSE(map()->scaleBar());  // the plain map untouched, as it always was
}

TEST_F(MapView, AHangingOrStoppedServerLeavesAPlainMapThatAnswersAtOnce) {
  for (const TileServer::Mode mode : {TileServer::Mode::Hang, TileServer::Mode::Serve}) {
    TileServer server(mode);
    if (mode == TileServer::Mode::Serve) server.stop();
    useTiles(server);
    openWindow();
    serveFor(300);
    QElapsedTimer answered;
    answered.start();
    QTest::mouseClick(map(), Qt::LeftButton, {}, map()->rect().center());
    EXPECT_TRUE(popup()->isVisible());
    EXPECT_LT(answered.elapsed(), 100);
    popup()->hide();
    // The plain background; a server that refuses at once is said to fail in a corner note.
    const QImage image = map()->image();
    EXPECT_EQ(image.pixelColor(2, 2), mode == TileServer::Mode::Hang ? QColor(0, 0, 0) : QColor(200, 200, 200));
    EXPECT_FALSE(map()->waitForVisibleTiles(200));
    EXPECT_TRUE(testing_env::services().prompts.calls().empty());
    window.reset();
  }
}

QSet<QString> pathsOf(const std::vector<platform::TileKey>& keys) {
  QSet<QString> paths;
  for (const auto& k : keys) paths.insert(tilePath(k));
  return paths;
}

int tileColoured(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) count += image.pixelColor(x, y) == TileServer::kTileColour;
  return count;
}

TEST_F(MapView, AfterAZoomTheTilesOfTheNewViewAreFetchedFirst) {
  TileServer server;
  server.setDelayMs(250);
  useTiles(server);
  openWindow();
  views::MapPanel* m = map();
  ASSERT_TRUE(serveUntil([&] { return server.paths().size() == 2; }, 3000));  // both connections busy
  const int before = m->tileZoom();
  ASSERT_GT(views::tilesInView(*m->scale(), before).size(), 2u) << "tiles of the first view are still queued";

  const QPoint middle = m->rect().center();
  QWheelEvent in(QPointF(middle), m->mapToGlobal(QPointF(middle)), {}, QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(m, &in);
  ASSERT_EQ(m->tileZoom(), before + 1);
  const QSet<QString> now = pathsOf(views::tilesInView(*m->scale(), m->tileZoom()));
  ASSERT_TRUE(serveUntil([&] { return server.paths().size() >= 2 + std::min<qsizetype>(now.size(), 4); }, 5000));
  for (const QString& path : server.paths().mid(2)) EXPECT_TRUE(now.contains(path)) << path.toStdString();
}

TEST_F(MapView, WhereATileIsMissingACoarserOneAtHandIsDrawnScaled) {
  TileServer server;
  useTiles(server);
  openWindow();
  views::MapPanel* m = map();
  ASSERT_TRUE(m->waitForVisibleTiles(5000));
  const int covered = tileColoured(m->image());
  server.setMode(TileServer::Mode::Hang);
  const int before = m->tileZoom();
  const QPoint middle = m->rect().center();
  QWheelEvent in(QPointF(middle), m->mapToGlobal(QPointF(middle)), {}, QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(m, &in);
  ASSERT_EQ(m->tileZoom(), before + 1);
  EXPECT_FALSE(m->waitForVisibleTiles(100));
  // None of the new tiles came, yet the map shows as much tile as before the zoom, and no note.
  EXPECT_GE(tileColoured(m->image()), covered * 9 / 10);
  EXPECT_EQ(m->image().pixelColor(2, 2), TileServer::kTileColour);
}

// The frame of exactly one tile of zoom level z.
views::MapScale oneTile(int z, int x, int y) {
  views::MapScale scale;
  scale.projection = views::MapProjection::Mercator;
  const double n = std::pow(2.0, z);
  scale.width = scale.height = 0.999 / n;
  scale.left = (x + 0.0005) / n;
  scale.top = 1 - (y + 0.0005) / n;
  return scale;
}

TEST(MapTiles, SayTheyFailUntilATileComesAgain) {
  TileServer server(TileServer::Mode::NotFound);
  views::MapTiles tiles;
  tiles.configure(true, server.urlTemplate(), QStringLiteral("credit"));
  EXPECT_FALSE(tiles.waitFor(oneTile(10, 5, 5), 10, 3000));
  EXPECT_TRUE(tiles.failing());
  server.setMode(TileServer::Mode::Serve);
  EXPECT_TRUE(tiles.waitFor(oneTile(10, 6, 5), 10, 3000));
  EXPECT_FALSE(tiles.failing());
  EXPECT_EQ(server.paths(), QStringList({"/10/5/5.png", "/10/6/5.png"}));
}

TEST_F(MapView, WheelAndDragMoveTheMapAndAClickOffersTheSpotUnderThePointer) {
  openWindow();
  views::MapPanel* m = map();
  const QPoint pointer(m->width() / 3, m->height() / 3);
  const views::GeoPoint before = *m->positionAt(QPointF(pointer));
  QWheelEvent wheel(QPointF(pointer), m->mapToGlobal(QPointF(pointer)), {}, QPoint(0, 240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(m, &wheel);
  ASSERT_TRUE(m->viewMoved());
  const views::GeoPoint after = *m->positionAt(QPointF(pointer));
  EXPECT_NEAR(after.lon, before.lon, 1e-6);  // zoomed about the pointer
  EXPECT_NEAR(after.lat, before.lat, 1e-6);

  // Drag by (40, 25): what was under the press is now under the release.
  const QPoint from = m->rect().center();
  const views::GeoPoint grabbed = *m->positionAt(QPointF(from));
  QTest::mousePress(m, Qt::LeftButton, {}, from);
  QTest::mouseMove(m, from + QPoint(20, 12));
  QTest::mouseMove(m, from + QPoint(40, 25));
  QTest::mouseRelease(m, Qt::LeftButton, {}, from + QPoint(40, 25));
  EXPECT_FALSE(popup()->isVisible());  // a drag is no click
  const views::GeoPoint dropped = *m->positionAt(QPointF(from + QPoint(40, 25)));
  EXPECT_NEAR(dropped.lon, grabbed.lon, 1e-6);
  EXPECT_NEAR(dropped.lat, grabbed.lat, 1e-6);

  // The current-point marker follows the view.
  const int row = firstFix() + 300;
  window->session().setCurrentRow(row);
  const QPointF marked = *m->pixelFor(views::fixOf(window->logStore(), row));
  EXPECT_NEAR(m->currentMarker()->centre().x(), marked.x(), 1.0);
  EXPECT_NEAR(m->currentMarker()->centre().y(), marked.y(), 1.0);
  const QPoint spot = from + QPoint(40, 25);
  QTest::mouseClick(m, Qt::LeftButton, {}, spot);
  EXPECT_FALSE(popup()->isVisible());  // not yet: it may be the first half of a double-click
  serveFor(QApplication::doubleClickInterval() + 50);
  EXPECT_TRUE(popup()->isVisible());
  popup()->hide();
  const views::GeoPoint under = *m->positionAt(QPointF(spot));
  EXPECT_NEAR(under.lon, grabbed.lon, 1e-6);
  EXPECT_NEAR(under.lat, grabbed.lat, 1e-6);
  EXPECT_EQ(offered(), texts(under));

  // The scale bar says what it measures.
  const auto bar = m->scaleBar();
  ASSERT_TRUE(bar);
  const double measured = views::groundMetres(*m->positionAt(bar->start), *m->positionAt(bar->end));
  EXPECT_NEAR(measured, bar->metres, bar->metres * 0.02);
  const double labelled = bar->label.split(' ')[0].toDouble() * (bar->label.endsWith(QLatin1String(" km")) ? 1000 : 1);
  EXPECT_DOUBLE_EQ(labelled, bar->metres);

  // Back to the whole track: the plain map as it was.
  window->findChild<QAction*>(QStringLiteral("M_MapWhole"))->trigger();
  EXPECT_FALSE(m->viewMoved());
  EXPECT_FALSE(m->scaleBar());
  const views::GeoPoint whole = *m->positionAt(QPointF(pointer));
  EXPECT_NEAR(whole.lon, before.lon, 1e-9);
  EXPECT_NEAR(whole.lat, before.lat, 1e-9);

  // A double-click on a moved view brings the whole track back too, and offers no spot.
  QWheelEvent in(QPointF(pointer), m->mapToGlobal(QPointF(pointer)), {}, {0, 240}, Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(m, &in);
  ASSERT_TRUE(m->viewMoved());
  QTest::mouseClick(m, Qt::LeftButton, {}, pointer);
  QTest::mouseDClick(m, Qt::LeftButton, {}, pointer);
  serveFor(QApplication::doubleClickInterval() + 50);
  EXPECT_FALSE(m->viewMoved());
  EXPECT_FALSE(popup()->isVisible());
}

}  // namespace
