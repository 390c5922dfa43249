// The graph and the map tied both ways on the real main window: the ring on the map follows the
// graph's pointer, a click on the track picks its row, and the track coloured by a channel.
#include "app/main_window.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "session/log_session.h"
#include "support/window_fixture.h"
#include "views/graph_surface.h"
#include "views/log_list.h"
#include "views/map_panel.h"
#include "views/track_colours.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

class MapLink : public ::testing::Test {
 protected:
  void openWindow() {
    window = std::make_unique<app::MainWindow>();
    window->show();
    testing_env::installSampleLog();
    window->session().open(QStringLiteral("Demo_Flight"));
  }
  views::MapPanel* map() { return testing_env::findWidget<views::MapPanel>(*window, QStringLiteral("Mapa")); }
  views::GraphSurface* graph() {
    return testing_env::findWidget<views::GraphSurface>(*window, QStringLiteral("Tapete"));
  }
  QMenu* popup() { return window->findChild<QMenu*>(QStringLiteral("ocult")); }
  QWidget* ring() { return testing_env::findWidget(*window, QStringLiteral("PunterGrafic")); }
  const logdata::LogStore& store() { return window->logStore(); }
  // The pixel of the map a row's fix is drawn at.
  QPointF pixelOfRow(int row) { return *map()->pixelFor(views::fixOf(store(), row)); }
  void hoverGraphAt(double x) {
    const QPointF at(x, graph()->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, graph()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(graph(), &move);
  }
  // The distance from a pixel to the nearest fix drawn.
  double distanceToTrack(const QPointF& pixel) {
    double best = 1e9;
    for (int r = 0; r < store().rowCount(); ++r)
      if (views::hasFix(store(), r)) {
        const QPointF d = pixelOfRow(r) - pixel;
        best = std::min(best, std::hypot(d.x(), d.y()));
      }
    return best;
  }
  // A pixel of the map further than `pixels` from every fix.
  QPoint pixelAwayFromTrack(double pixels) {
    for (int y = 20; y < map()->height() - 20; y += 17)
      for (int x = 20; x < map()->width() - 20; x += 17)
        if (distanceToTrack(QPointF(x, y)) > pixels) return {x, y};
    ADD_FAILURE() << "no spot away from the track";
    return {};
  }

  std::unique_ptr<app::MainWindow> window;
};

TEST_F(MapLink, TheRowUnderTheGraphsPointerIsRingedOnTheMapUntilThePointerLeaves) {
  openWindow();
  EXPECT_EQ(window->session().pointerRow(), -1);
  EXPECT_FALSE(ring()->isVisible());
  for (const int wanted : {1500, 2200}) {
    ASSERT_TRUE(views::hasFix(store(), wanted));
    hoverGraphAt(graph()->xForRow(wanted));
    const int row = window->session().pointerRow();
    EXPECT_NEAR(row, wanted, 2);
    ASSERT_TRUE(ring()->isVisible());
    const QPointF centre = map()->pointerMarker()->centre();
    EXPECT_NEAR(centre.x(), pixelOfRow(row).x(), 1.0);
    EXPECT_NEAR(centre.y(), pixelOfRow(row).y(), 1.0);
  }
  // The current row keeps its own marker where it was.
  EXPECT_NE(map()->currentMarker()->centre(), map()->pointerMarker()->centre());
  hoverGraphAt(graph()->xForRow(0));  // on the ground before the first fix: no ring
  EXPECT_EQ(window->session().pointerRow(), 0);
  EXPECT_FALSE(ring()->isVisible());
  hoverGraphAt(graph()->xForRow(1500));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(graph(), &leave);
  EXPECT_EQ(window->session().pointerRow(), -1);
  EXPECT_FALSE(ring()->isVisible());
}

TEST_F(MapLink, AClickOnTheTrackSelectsItsNearestRowAndAClickAwayOrTheRightButtonOpensTheMenu) {
  openWindow();
  auto* list = testing_env::findWidget<views::LogList>(*window, QStringLiteral("Llista"));
  for (const int aimed : {900, 1800, 2600}) {
    ASSERT_TRUE(views::hasFix(store(), aimed));
    const QPoint at = pixelOfRow(aimed).toPoint() + QPoint(2, -1);  // a little off the fix
    QTest::mouseClick(map(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(popup()->isVisible());
    const int row = window->session().currentRow();
    EXPECT_EQ(list->selectedRow(), row);
    // No fix lies nearer to the click than the one of the row picked.
    const QPointF d = pixelOfRow(row) - QPointF(at);
    EXPECT_NEAR(std::hypot(d.x(), d.y()), distanceToTrack(QPointF(at)), 1e-9) << "aimed at " << aimed;
    EXPECT_TRUE(map()->currentMarker()->isVisible());
  }
  const int picked = window->session().currentRow();

  // The right button on the track: the menu, the row stays.
  QTest::mouseClick(map(), Qt::RightButton, {}, pixelOfRow(1200).toPoint());
  EXPECT_TRUE(popup()->isVisible());
  popup()->hide();
  EXPECT_EQ(window->session().currentRow(), picked);

  // Away from the track the left button opens the menu at that spot.
  const QPoint away = pixelAwayFromTrack(12);
  QTest::mouseClick(map(), Qt::LeftButton, {}, away);
  EXPECT_TRUE(popup()->isVisible());
  popup()->hide();
  EXPECT_EQ(window->session().currentRow(), picked);
}

TEST_F(MapLink, OnAMovedViewAClickOnTheTrackWaitsForNoSecondClickThenSelects) {
  openWindow();
  const QPoint middle = pixelOfRow(1500).toPoint();  // the zoom keeps the track there
  QWheelEvent in(QPointF(middle), map()->mapToGlobal(QPointF(middle)), {}, QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(map(), &in);
  ASSERT_TRUE(map()->viewMoved());
  // A fix still in sight after the zoom.
  int aimed = -1;
  const QRect inner = map()->rect().adjusted(20, 20, -20, -20);
  for (int r = 1000; r < store().rowCount() && aimed < 0; ++r)
    if (views::hasFix(store(), r) && inner.contains(pixelOfRow(r).toPoint())) aimed = r;
  ASSERT_GE(aimed, 0);
  const QPoint at = pixelOfRow(aimed).toPoint();
  const int before = window->session().currentRow();
  QTest::mouseClick(map(), Qt::LeftButton, {}, at);
  EXPECT_EQ(window->session().currentRow(), before) << "a double-click may follow";
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  EXPECT_NE(window->session().currentRow(), before);
  EXPECT_FALSE(popup()->isVisible());
  const QPointF d = pixelOfRow(window->session().currentRow()) - QPointF(at);
  EXPECT_NEAR(std::hypot(d.x(), d.y()), distanceToTrack(QPointF(at)), 1e-9);
}

TEST_F(MapLink, TheMapColourMenuColoursTheTrackWithALegendAndPlainDrawsItAsBefore) {
  openWindow();
  const QImage plain = map()->image();
  auto* menu = window->findChild<QMenu*>(QStringLiteral("M_MapColour"));
  ASSERT_NE(menu, nullptr);
  QAction* plainItem = nullptr;
  QAction* rpm = nullptr;
  for (QAction* item : menu->actions()) {
    if (item->objectName() == QStringLiteral("M_MapColour(0)")) plainItem = item;
    if (item->text() == QStringLiteral("RPM")) rpm = item;
  }
  ASSERT_TRUE(plainItem && rpm);
  EXPECT_TRUE(plainItem->isChecked());
  EXPECT_EQ(plainItem->text(), QStringLiteral("Plain"));
  EXPECT_FALSE(map()->colouring());

  rpm->trigger();
  EXPECT_EQ(core::readSetting(QStringLiteral("Map_Colour"), QString()), QStringLiteral("RPM"));
  EXPECT_EQ(window->session().trackColouring(), QStringLiteral("RPM"));
  EXPECT_TRUE(rpm->isChecked());
  ASSERT_TRUE(map()->colouring());
  const QImage coloured = map()->image();
  // The track in colours of the ramp: several bands, and no pixel left in the plain green.
  QSet<QRgb> bands;
  int green = 0;
  for (int y = 0; y < coloured.height(); ++y)
    for (int x = 0; x < coloured.width(); ++x) {
      const QRgb c = coloured.pixel(x, y);
      for (int b = 0; b < analysis::kTrackColourBands; ++b)
        if (c == views::trackBandColour(b).rgb()) bands.insert(c);
      green += c == QColor(0, 255, 0).rgb();
    }
  EXPECT_GE(bands.size(), 6);
  EXPECT_EQ(green, 0);
  // The legend in the top right corner: its light box.
  EXPECT_GT(coloured.pixelColor(coloured.width() - 3, 3).lightness(), 150);
  EXPECT_LT(plain.pixelColor(plain.width() - 3, 3).lightness(), 100);

  // A new window takes the stored choice; plain again draws the map as it was.
  window.reset();
  openWindow();
  ASSERT_TRUE(map()->colouring());
  EXPECT_EQ(map()->image(), coloured);
  window->findChild<QAction*>(QStringLiteral("M_MapColour(0)"))->trigger();
  EXPECT_EQ(core::readSetting(core::setting::MapColour), QString());
  EXPECT_FALSE(map()->colouring());
  EXPECT_EQ(map()->image(), plain);
}

}  // namespace
