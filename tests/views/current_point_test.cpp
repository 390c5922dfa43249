// The shared current row and playback on the real main window: list, scroll bar, graph clicks, timer.
#include "app/main_window.h"
#include "core/settings.h"
#include "logdata/log_store.h"
#include "support/window_fixture.h"
#include "views/graph_surface.h"
#include "views/log_view_controller.h"
#include "views/window_mode.h"
#include "views/log_list.h"
#include "views/map_panel.h"
#include "views/map_renderer.h"
#include "session/log_session.h"

#include <QAbstractButton>
#include <QAction>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Drives a shown main window through its own widgets, so a check covers the wiring between them
// and not one view alone. A test opens a generated log, moves the current row by list, scroll bar,
// graph or stepped clock, then compares the displays.
class CurrentPointWindow : public ::testing::Test {
 protected:
  // isVisible() is false for the children of a window that was never shown, so the marker and
  // frame checks need this first.
  void SetUp() override { window.show(); }

  template <typename T = QWidget>
  T* widget(const char* objectName) {
    return testing_env::findWidget<T>(window, QLatin1String(objectName));
  }
  views::LogList* list() { return widget<views::LogList>("Llista"); }
  views::GraphSurface* surface() { return widget<views::GraphSurface>("Tapete"); }
  views::MapPanel* map() { return widget<views::MapPanel>("Mapa"); }
  QScrollBar* scrollBar() { return widget<QScrollBar>("HScroll1"); }
  QAbstractButton* estatSys(int i) {
    // The temporary byte array lives until the end of the full expression, long enough for
    // widget() to look the name up.
    return widget<QAbstractButton>(QStringLiteral("EstatSys(%1)").arg(i).toLatin1().constData());
  }
  int selected() { return list()->selectedRow(); }

  void openGenerated(int rows) {
    testing_env::writeGeneratedLog("Flight", rows);
    window.session().open("Flight");
    // A wrong row count ends this helper alone; the test body goes on after it.
    ASSERT_EQ(window.session().rowCount(), rows);
  }
  void clickRow(int row) {
    const QModelIndex index = list()->model()->index(row, 0);
    // The click has to fall inside the viewport, and a row scrolled out of sight has its rectangle
    // outside it, so the list scrolls first.
    list()->scrollTo(index);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(index).center());
  }
  // A press on the graph surface at a fractional row, as a high-resolution pointer delivers it.
  void pressGraph(double row, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF at(surface()->xForRow(row), surface()->height() / 2.0);
    // The position must convert back to the wanted row, or a press meant for 10.5 would test
    // ordinary rounding instead of the half.
    ASSERT_DOUBLE_EQ(surface()->rowAtX(at.x()), row);
    QMouseEvent press(QEvent::MouseButtonPress, at, surface()->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(surface(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, surface()->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(surface(), &release);
  }
  // A plain click at a whole pixel of the surface, delivered to whatever widget lies there.
  void clickGraphPixel(int x) {
    const QPoint at(x, surface()->height() / 2);
    // childAt gives null where no child covers the point, and the click then goes to the surface
    // itself. pressGraph skips this lookup and sends straight to the surface, past any widget
    // lying over it.
    QWidget* target = surface()->childAt(at);
    if (!target) target = surface();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(surface(), at));
  }
  void windowModeOn() {
    QTest::mouseClick(widget<QAbstractButton>("Enfinestrar(1)"), Qt::LeftButton);
    ASSERT_TRUE(widget("Finestra(0)")->isVisible());
  }
  // For the states in which list, graph, playback, scroll bar and map agree on one row. After a
  // window selection has played they differ (list at 100, scroll bar at 0), so that test compares
  // them one by one.
  void expectCurrentRow(int row) {
    EXPECT_EQ(selected(), row);
    EXPECT_EQ(surface()->pointerRow(), row);
    EXPECT_EQ(testing_env::playbackRow(window), row);
    EXPECT_EQ(scrollBar()->value(), row);
    const auto fix = views::currentPoint(window.logStore(), row);
    if (!fix) {
      // A row without a fix (before the receiver's lock) has no place on the map.
      EXPECT_FALSE(map()->currentMarker()->isVisible());
      return;
    }
    const auto pixel = map()->pixelFor(*fix);
    // pixelFor can come back empty and the next lines dereference it, so an empty result ends the
    // helper here.
    ASSERT_TRUE(pixel);
    EXPECT_NEAR(map()->currentMarker()->centre().x(), pixel->x(), 1.0);
    EXPECT_NEAR(map()->currentMarker()->centre().y(), pixel->y(), 1.0);
    EXPECT_TRUE(map()->currentMarker()->isVisible());
  }
  // Steps the clock tick by tick and records the row each tick leaves selected.
  std::vector<int> play(int ticks) {
    std::vector<int> rows;
    for (int i = 0; i < ticks; ++i) {
      // 500 ms is one playback interval, so one call makes one tick.
      clocks.clock->advance(500);
      rows.push_back(selected());
    }
    return rows;
  }
  // Both ends are included: range(1, 9) holds nine rows.
  static std::vector<int> range(int from, int to) {
    std::vector<int> r;
    for (int i = from; i <= to; ++i) r.push_back(i);
    return r;
  }

  // Declared before the window so that the factory is in place while the window is built and, as
  // members are destroyed in reverse order, is removed after the window is gone. The clock belongs
  // to whoever asked the factory for it; the pointer kept here does not own it.
  testing_env::SteppedClocks clocks;
  app::MainWindow window;
};

TEST_F(CurrentPointWindow, ListRowAndScrollBarMoveEveryDisplay) {
  openGenerated(300);
  // Opening a log selects no row in the list, though the graph pointer already stands at row 0.
  EXPECT_EQ(selected(), -1);
  EXPECT_EQ(surface()->pointerRow(), 0);
  clickRow(57);
  // Row 57 must have a fix; otherwise expectCurrentRow would return early and leave the marker's
  // position unchecked.
  ASSERT_TRUE(views::currentPoint(window.logStore(), 57));
  expectCurrentRow(57);
  EXPECT_NEAR(surface()->pointerLine()->x(), surface()->xForRow(57), 1.0);
  scrollBar()->setSliderPosition(120);  // what a drag of the thumb ends in
  expectCurrentRow(120);
  // The key steps from the list's own current row, so reaching 121 shows that the scroll bar had
  // moved that row too.
  QTest::keyClick(list(), Qt::Key_Down);
  expectCurrentRow(121);
}

TEST_F(CurrentPointWindow, GraphClickRoundsHalvesToEvenWithAnyButton) {
  openGenerated(300);
  // Both halves are needed: rounding halves up would turn 10.5 into 11, and rounding them down
  // would turn 11.5 into 11.
  pressGraph(10.5);
  expectCurrentRow(10);
  pressGraph(11.5, Qt::RightButton);
  expectCurrentRow(12);
  pressGraph(250.25, Qt::MiddleButton);
  expectCurrentRow(250);
}

TEST_F(CurrentPointWindow, WindowModeClicksCountOnlyStrictlyBetweenTheFrames) {
  openGenerated(300);
  windowModeOn();
  window.logViews()->windowMode()->placeFrames({100, 200});
  // Gives the ignored clicks a known row between the frames to leave unchanged.
  clickRow(150);
  // Left of the left frame, on the shaded area: nothing happens.
  clickGraphPixel(int(surface()->xForRow(50)));
  // The limits apply to the unrounded row. 99.75 would round to 100 and is ignored, as are presses
  // on 100 and 200 themselves, while 100.25 counts and then rounds to 100.
  pressGraph(99.75);
  pressGraph(100);
  pressGraph(200);
  expectCurrentRow(150);
  pressGraph(100.25);
  expectCurrentRow(100);
  pressGraph(180);
  expectCurrentRow(180);
}

TEST_F(CurrentPointWindow, GraphClicksAreIgnoredWhilePlaying) {
  openGenerated(300);
  QTest::mouseClick(estatSys(2), Qt::LeftButton);
  pressGraph(42);
  // The clock has not been stepped, so a change from row 0 here could come only from the press.
  EXPECT_EQ(testing_env::playbackRow(window), 0);
  QTest::mouseClick(estatSys(1), Qt::LeftButton);
  pressGraph(42);
  expectCurrentRow(42);
}

TEST_F(CurrentPointWindow, TenRowLogPlaysRowsOneToNineThenStopsOnRowZero) {
  openGenerated(10);
  EXPECT_EQ(estatSys(0)->property("face").toString(), "BotoStopE");  // the open's arrangement stops
  QTest::mouseClick(estatSys(2), Qt::LeftButton);
  EXPECT_EQ(estatSys(2)->property("face").toString(), "BotoPlayE");
  EXPECT_EQ(estatSys(0)->property("face").toString(), "BotoStop");
  // Play leaves the list without a selection until the first tick, and 499 ms is one short of it.
  EXPECT_EQ(clocks.clock->advance(499), 0);
  EXPECT_EQ(selected(), -1);
  std::vector<int> rows{-2};
  clocks.clock->advance(1);
  rows[0] = selected();
  // The first tick gave row 1, the next eight give 2 to 9, and the tenth finds no row left, stops
  // and returns to 0.
  const std::vector<int> more = play(9);
  rows.insert(rows.end(), more.begin(), more.end());
  std::vector<int> expected = range(1, 9);
  expected.push_back(0);
  EXPECT_EQ(rows, expected);
  expectCurrentRow(0);
  EXPECT_FALSE(clocks.clock->isEnabled());
  EXPECT_EQ(estatSys(0)->property("face").toString(), "BotoStopE");
  EXPECT_EQ(estatSys(2)->property("face").toString(), "BotoPlay");
}

TEST_F(CurrentPointWindow, WindowSelectionPlaysItsRowsAndReturnsToItsStart) {
  openGenerated(1000);
  windowModeOn();
  window.logViews()->windowMode()->placeFrames({100, 200});
  QTest::mouseClick(estatSys(0), Qt::LeftButton);
  EXPECT_EQ(selected(), 100);
  EXPECT_EQ(scrollBar()->value(), 0);
  QTest::mouseClick(estatSys(2), Qt::LeftButton);
  // The right frame's row 200 is not played: rows 100 to 199 take 100 ticks and the 101st returns
  // to 100. The first tick shows the start row itself, whereas playing a whole log from row 0
  // shows row 1 first.
  std::vector<int> expected = range(100, 199);
  expected.push_back(100);
  EXPECT_EQ(play(101), expected);
  EXPECT_EQ(surface()->pointerRow(), 100);
  EXPECT_EQ(testing_env::playbackRow(window), 0);
  EXPECT_EQ(scrollBar()->value(), 0);
  EXPECT_FALSE(clocks.clock->isEnabled());
}

TEST_F(CurrentPointWindow, PauseThenSelectingARowResumesAfterIt) {
  openGenerated(300);
  QTest::mouseClick(estatSys(2), Qt::LeftButton);
  play(150);
  expectCurrentRow(150);
  QTest::mouseClick(estatSys(1), Qt::LeftButton);
  EXPECT_EQ(estatSys(1)->property("face").toString(), "BotoPauseE");
  // Six ticks would fall into 3000 ms if the clock were still running.
  EXPECT_EQ(clocks.clock->advance(3000), 0);
  clickRow(40);
  expectCurrentRow(40);
  // Playing goes on from the row chosen during the pause, so the next tick shows 41 and not 151.
  QTest::mouseClick(estatSys(2), Qt::LeftButton);
  play(1);
  expectCurrentRow(41);
}

TEST_F(CurrentPointWindow, PlaybackKeepsTheCurrentRowInSightAndStopReturnsToRowZero) {
  openGenerated(2000);
  QTest::mouseClick(estatSys(2), Qt::LeftButton);
  for (int i = 0; i < 400; ++i) {
    clocks.clock->advance(500);
    // visualRect is in viewport coordinates, so a row in sight lies between 0 and the viewport's
    // height. It is checked after every tick, since a list that lagged and caught up would pass a
    // single check at the end.
    const QRect shown = list()->visualRect(list()->model()->index(selected(), 0));
    ASSERT_GE(shown.top(), 0) << selected();
    ASSERT_LE(shown.bottom(), list()->viewport()->height()) << selected();
  }
  QTest::mouseClick(estatSys(0), Qt::LeftButton);
  expectCurrentRow(0);
}

TEST_F(CurrentPointWindow, ClosingTheLogLeavesPlaybackIdle) {
  openGenerated(300);
  QTest::mouseClick(estatSys(2), Qt::LeftButton);
  window.session().close();
  EXPECT_FALSE(clocks.clock->isEnabled());
  // A face name ending in E marks the button of the present state. Opening a log marks Stop;
  // closing it leaves none of the three marked.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(estatSys(i)->property("face").toString().endsWith('E')) << i;
}

// Stands outside the fixture because SteppedClocks would replace the window's own timer. It reads
// the timer's interval and state and never waits for a tick.
TEST(PlaybackTimer, WindowHasTimer1AtHalfASecondRunningOnlyWhilePlaying) {
  app::MainWindow w;
  w.show();
  auto* timer = w.findChild<QTimer*>("Timer1");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 500);
  EXPECT_FALSE(timer->isActive());
  testing_env::writeGeneratedLog("Flight", 50);
  w.session().open("Flight");
  auto* play = w.findChild<QAbstractButton*>("EstatSys(2)");
  auto* pause = w.findChild<QAbstractButton*>("EstatSys(1)");
  QTest::mouseClick(play, Qt::LeftButton);
  EXPECT_TRUE(timer->isActive());
  QTest::mouseClick(pause, Qt::LeftButton);
  EXPECT_FALSE(timer->isActive());
  // The timer has to be running when the layout changes; straight after the pause the check below
  // would hold without any stop.
  QTest::mouseClick(play, Qt::LeftButton);
  // Ticking a view box lays the panels out again, which stops playback first.
  w.findChild<QAction*>("M_ViewSel(0)")->trigger();
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(w.findChild<QAbstractButton*>("EstatSys(0)")->property("face").toString(), "BotoStopE");
}

}  // namespace
