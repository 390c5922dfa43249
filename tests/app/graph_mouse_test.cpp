// The graph read and moved with the mouse on the real main window: time axis, value scale,
// stacked strips, wheel zoom, drag pan, double-click.
#include "analysis/row_time.h"
#include "app/main_window.h"
#include "core/control_names.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "export/kml_export.h"
#include "logdata/log_store.h"
#include "session/log_session.h"
#include "support/window_fixture.h"
#include "views/graph_axes.h"
#include "views/graph_surface.h"
#include "views/log_list.h"
#include "views/log_view_controller.h"
#include "views/map_panel.h"
#include "views/window_mode.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The window is a fixture member, so each test gets a newly built one, with the sample log already
// open before the body runs.
class GraphMouse : public ::testing::Test {
 protected:
  // The window is shown first and the events are run last, so the surface has its laid-out size
  // when tests turn rows into pixels. The sample file has to be in place before the open, which
  // goes by name.
  void SetUp() override {
    window.show();
    testing_env::installSampleLog();
    window.session().open(QStringLiteral("Demo_Flight"));
    QCoreApplication::processEvents();
  }

  views::GraphSurface* surface() { return testing_env::findWidget<views::GraphSurface>(window, "Tapete"); }
  QAction* action(const char* base, int i) { return window.findChild<QAction*>(core::indexedName(base, i)); }
  int rows() { return window.session().rowCount(); }
  // The span is half open: last is one past the last row shown. An unzoomed log of 3000 rows gives
  // {0, 3000}, so last - first is the number of rows in view in both cases.
  session::RowSpan shown() {
    return window.session().zoomed() ? window.session().zoomRange() : session::RowSpan{0, rows()};
  }
  // Sends one event for the whole turn: Qt counts 120 units to a notch, so 3 notches arrive as a
  // single delta of 360. Positive turns zoom in, negative ones out. The vertical place is fixed at
  // mid-height, as only x chooses the row to zoom about.
  void wheel(double x, int notches) {
    const QPointF at(x, surface()->height() / 2.0);
    QWheelEvent event(at, surface()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(surface(), &event);
    QCoreApplication::processEvents();
  }
  // Moves in four equal steps between press and release: 600 to 400 passes 550, 500, 450 and 400.
  // Each move names the held button in its button state and none as the changed one, as Qt does
  // for real moves; with an empty state it would read as a hover.
  void drag(Qt::MouseButton button, double fromX, double toX) {
    const int y = surface()->height() / 2;
    QTest::mousePress(surface(), button, {}, QPoint(int(fromX), y));
    for (int k = 1; k <= 4; ++k) {
      const QPointF at(fromX + (toX - fromX) * k / 4.0, y);
      QMouseEvent move(QEvent::MouseMove, at, surface()->mapToGlobal(at), Qt::NoButton, button, Qt::NoModifier);
      QCoreApplication::sendEvent(surface(), &move);
    }
    QTest::mouseRelease(surface(), button, {}, QPoint(int(toX), y));
    QCoreApplication::processEvents();
  }
  int timeColumn() { return analysis::columnNamed(window.session().columns(), QStringLiteral("Time")); }
  views::LogList* list() { return testing_env::findWidget<views::LogList>(window, "Llista"); }

  app::MainWindow window;
};

TEST_F(GraphMouse, TheWheelZoomsAboutThePointerAndEveryViewFollows) {
  ASSERT_EQ(rows(), 3000);
  // The pixel is taken while the whole log is shown. It stays fixed for the rest of the test, so
  // every later turn is about the same point of the surface.
  const double x = surface()->xForRow(1500);
  wheel(x, 1);
  ASSERT_TRUE(window.session().zoomed());
  const session::RowSpan zoom = window.session().zoomRange();
  // One notch keeps four fifths of the rows: 3000 becomes 2400.
  EXPECT_EQ(zoom.last - zoom.first, 2400);
  // The row under the pointer stays under it, to a pixel.
  EXPECT_NEAR(surface()->rowAtX(x), 1500, 1.5);
  EXPECT_TRUE(surface()->range().zoomed);
  EXPECT_EQ(surface()->range().zoomStart, zoom.first);
  // The map and the exports (and the statistics, which take the exports' range) follow.
  auto* map = testing_env::findWidget<views::MapPanel>(window, "Mapa");
  EXPECT_EQ(map->rangeFrom(), zoom.first);
  EXPECT_EQ(map->rangeTo(), zoom.last);
  // The export range is worked out from the session and not from a view, so it needs no repaint to
  // follow the zoom.
  EXPECT_EQ(exporting::exportRangeOf(window.session()).first, zoom.first);

  wheel(x, 3);
  // Three more notches leave about 2400 * 0.8 * 0.8 * 0.8 = 1229 rows, hence the bound of 1300.
  EXPECT_LT(shown().last - shown().first, 1300);
  EXPECT_NEAR(surface()->rowAtX(x), 1500, 1.5);
  // Ten notches out would ask for some 11400 rows, more than the log has. The zoom then ends,
  // instead of staying on as a zoom over all rows.
  wheel(x, -10);
  EXPECT_FALSE(window.session().zoomed());

  wheel(x, 2);
  ASSERT_TRUE(window.session().zoomed());
  QTest::mouseDClick(surface(), Qt::LeftButton, {}, QPoint(int(x), 20));
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.session().zoomed());
  // For the whole log the map's upper row is the last index, 2999, while under a zoom it equals
  // the zoom's own last.
  EXPECT_EQ(map->rangeTo(), rows() - 1);
}

TEST_F(GraphMouse, ADragPansTheZoomAndAClickStillSelectsTheRow) {
  // Four notches leave about 1229 rows around the middle of the log, so there is room to pan both
  // ways.
  wheel(surface()->xForRow(1500), 4);
  ASSERT_TRUE(window.session().zoomed());
  const session::RowSpan before = window.session().zoomRange();
  // The first shown row stands at pixel 0 and the last one, last - 1, at pixel width - 1. Both
  // counts are therefore one less than the number of rows and of pixels.
  const double rowsPerPixel = double(before.last - 1 - before.first) / (surface()->width() - 1);

  // A press selects the row under it at once, whatever follows; the pan leaves that row current.
  const int pressedFirst = int(std::lround(surface()->rowAtX(600)));
  drag(Qt::MiddleButton, 600, 400);
  session::RowSpan after = window.session().zoomRange();
  // Dragging 200 pixels to the left pulls later rows into view, so the first row grows. The
  // tolerance of one row covers the rounding to whole rows.
  EXPECT_NEAR(after.first - before.first, 200 * rowsPerPixel, 1.0);
  EXPECT_EQ(after.last - after.first, before.last - before.first);
  EXPECT_EQ(window.session().currentRow(), pressedFirst);
  // This has to be read before the drag, because panning changes which row stands at pixel 400.
  const int pressedThen = int(std::lround(surface()->rowAtX(400)));
  drag(Qt::LeftButton, 400, 600);
  after = window.session().zoomRange();
  // The same distance back with the other button brings the zoom home, to within the rounding of
  // the two pans.
  EXPECT_NEAR(after.first, before.first, 1.0);
  EXPECT_EQ(window.session().currentRow(), pressedThen);

  // A press that moves less than the drag's few pixels is a click: the row under it is selected
  // and the zoom stays.
  const int target = int(std::lround(surface()->rowAtX(300)));
  QTest::mousePress(surface(), Qt::LeftButton, {}, QPoint(300, 30));
  QMouseEvent move(QEvent::MouseMove, QPointF(302, 30), surface()->mapToGlobal(QPointF(302, 30)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(surface(), &move);
  QTest::mouseRelease(surface(), Qt::LeftButton, {}, QPoint(302, 30));
  EXPECT_EQ(window.session().zoomRange(), after);
  // The row is the one under the press at 300, not under the release at 302. List and session have
  // to agree on it.
  EXPECT_EQ(list()->selectedRow(), target);
  EXPECT_EQ(window.session().currentRow(), target);

  // The whole log has nowhere to pan to.
  QTest::mouseDClick(surface(), Qt::LeftButton, {}, QPoint(300, 30));
  // The double-click has just ended the zoom, so this drag starts from the whole log and must not
  // create a zoom of its own.
  drag(Qt::MiddleButton, 600, 300);
  EXPECT_FALSE(window.session().zoomed());
}

TEST_F(GraphMouse, TimeTicksStandOnTheRowsOfThoseTimes) {
  const logdata::LogStore& store = window.session().store();
  const int time = timeColumn();
  ASSERT_GE(time, 0);
  action("M_TimeAxis", 1)->trigger();
  EXPECT_EQ(window.session().graphStyle().timeAxis, session::TimeAxis::Clock);
  // The choice is stored as soon as the menu item is triggered, under the same number as the
  // item's index.
  EXPECT_EQ(core::readSettingNumber(core::setting::GraphTimeAxis), 1);
  ASSERT_TRUE(surface()->inputs().times);

  // The turns add up: the passes show 3000 rows, then about 1536 after 3 notches, then about 403
  // after 6 more. The ticks are checked at coarse and fine steps alike.
  for (int notches : {0, 3, 6}) {
    if (notches) wheel(surface()->xForRow(1200), notches);
    // The ticks are computed here from the surface's own inputs, range and width, and then looked
    // for in its painted picture.
    const std::vector<views::TimeTick> ticks =
        views::timeTicks(*surface()->inputs().times, surface()->range(), surface()->width(), session::TimeAxis::Clock);
    ASSERT_GE(ticks.size(), 3u) << notches;
    const QImage image = surface()->image();
    // The axis band is the font height plus 6 pixels, rounded up, at the foot of the surface. The
    // mark is sampled 2 pixels below its top edge, so this sum must stay in step with the painted
    // band.
    const int bandTop = surface()->height() - int(std::ceil(surface()->fontMetrics().height() + 6));
    const double rowsPerPixel = double(shown().last - 1 - shown().first) / (surface()->width() - 1);
    for (const views::TimeTick& t : ticks) {
      // The row under the tick's mark has the tick's time in its Time field.
      const int x = int(std::floor(surface()->xForRow(t.row)));
      // The middle of the pixel is asked for, since the floor above may have moved x by up to a
      // pixel from the row's exact place.
      const int under = int(std::lround(surface()->rowAtX(x + 0.5)));
      // One pixel can cover several rows: 3000 rows on 1000 pixels are 3 to a pixel. The allowance
      // is that many rows plus one for rounding.
      EXPECT_NEAR(under, t.row, rowsPerPixel + 1) << t.text.toStdString();
      // Only the beginning is compared, because a tick's text may be shorter than the full Time
      // field.
      EXPECT_TRUE(store.fullField(time, t.row).startsWith(t.text))
          << store.fullField(time, t.row).toStdString() << " under " << t.text.toStdString();
      EXPECT_EQ(image.pixelColor(x, bandTop + 2), surface()->foreground()) << t.text.toStdString();
    }
  }

  // Elapsed time counts from the first row.
  action("M_TimeAxis", 2)->trigger();
  // The surface is still zoomed from the loop above, so the ticks begin well inside the log while
  // their times must still count from row 0.
  const std::vector<views::TimeTick> elapsed =
      views::timeTicks(*surface()->inputs().times, surface()->range(), surface()->width(), session::TimeAxis::Elapsed);
  ASSERT_FALSE(elapsed.empty());
  const std::vector<double>& seconds = surface()->inputs().times->seconds;
  // The expected text is made for a step of one second and cut to the tick's length, so a tick
  // with a shorter text matches too.
  for (const views::TimeTick& t : elapsed)
    EXPECT_EQ(views::timeTickText(seconds[std::size_t(t.row)] - seconds[0], 1, session::TimeAxis::Elapsed)
                  .left(t.text.size()),
              t.text);
}

TEST_F(GraphMouse, TheScaleIsTheChannelUnderThePointerOrTheOneChosenInTheLegend) {
  action("M_TimeAxis", 1)->trigger();
  const views::GraphInputs& inputs = surface()->inputs();
  const int row = 1500;
  // Hover exactly over each of a few channels' curves.
  for (int c : {1, 7, 9}) {
    const views::GraphChannel& channel = inputs.channels[std::size_t(c)];
    const views::GraphLayout layout =
        views::graphLayout(QRectF(surface()->rect()), inputs, surface()->fontMetrics().height());
    // In the overlaid mode the channels share the one curves area, and each channel's own scale
    // decides the height of its value in it.
    const double y = views::graphYForValue(layout.curves, channel, inputs.graphicType, channel.values.at(row));
    const QPointF at(surface()->xForRow(row), y);
    // No button is held, so the surface takes this as a hover and not as a pan.
    QMouseEvent move(QEvent::MouseMove, at, surface()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface(), &move);
    const int shownChannel = surface()->scaleChannel();
    // A negative number means that no channel is picked. It has to stop the test here, as the cast
    // below would turn it into a huge index.
    ASSERT_GE(shownChannel, 0);
    // Another curve may pass through the same pixel; the scale is of a curve that does.
    const views::GraphChannel& picked = inputs.channels[std::size_t(shownChannel)];
    EXPECT_NEAR(views::graphYForValue(layout.curves, picked, inputs.graphicType, picked.values.at(row)), y, 0.5) << c;
  }
  // A click on a legend label chooses that channel; the same label again lets the pointer choose.
  auto* label = testing_env::findWidget<QLabel>(window, core::indexedName("Label1", 7));
  QTest::mouseClick(label, Qt::LeftButton);
  // The last hover is still over a curve, so this also shows that the legend's choice goes before
  // the pointer's.
  EXPECT_EQ(surface()->scaleChannel(), 7);
  QTest::mouseClick(label, Qt::LeftButton);
  // Once the label gives the choice back, the pointer's last place would still pick a curve.
  // Leaving the surface removes that, and the scale has no channel, -1.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(surface(), &leave);
  EXPECT_EQ(surface()->scaleChannel(), -1);
}

TEST_F(GraphMouse, StackedStripsHoldEachChannelsCurveAndShareTheZoom) {
  action("M_GraphMode", 1)->trigger();
  EXPECT_EQ(window.session().graphStyle().mode, session::GraphMode::Stacked);
  EXPECT_EQ(core::readSettingNumber(core::setting::GraphMode), 1);
  // Two notches leave about 1920 rows, roughly 540 to 2460, so the rows sampled below are all in
  // view.
  wheel(surface()->xForRow(1500), 2);
  const views::GraphInputs& inputs = surface()->inputs();
  const views::GraphLayout layout =
      views::graphLayout(QRectF(surface()->rect()), inputs, surface()->fontMetrics().height());
  // Strips and channels are matched by index below, so unequal counts must stop the test.
  ASSERT_EQ(layout.strips.size(), inputs.channels.size());
  const QImage image = surface()->image();
  for (std::size_t c = 0; c < inputs.channels.size(); ++c) {
    const QRectF& strip = layout.strips[c];
    if (c > 0) EXPECT_DOUBLE_EQ(strip.top(), layout.strips[c - 1].bottom());
    const views::GraphChannel& channel = inputs.channels[c];
    // The channel's curve at a few rows: its pixel in its own strip, in its colour.
    for (int row : {1000, 1500, 1900}) {
      const float value = channel.values.at(row);
      // A value beyond the channel's scale would fall outside its strip, so there is no pixel to
      // look for.
      if (value < channel.minimum || value > channel.maximum) continue;
      const int x = int(std::floor(surface()->xForRow(row)));
      const int y = int(std::floor(views::graphYForValue(strip, channel, inputs.graphicType, value)));
      EXPECT_GE(y, strip.top());
      // The bottom edge already belongs to the next strip, so it is excluded while the top is
      // included.
      EXPECT_LT(y, strip.bottom());
      EXPECT_EQ(image.pixelColor(x, y), channel.colour) << channel.name.toStdString() << " row " << row;
    }
  }

  // Window mode's frames stand on their rows across the strips, zoomed by the wheel as by Zoom IN.
  QTest::mouseClick(testing_env::findWidget<QAbstractButton>(window, core::indexedName("Enfinestrar", 1)),
                    Qt::LeftButton);
  ASSERT_TRUE(window.session().windowModeOn());
  window.logViews()->windowMode()->placeFrames({1300, 1700});
  // The turn comes after the frames are placed, so they have to be moved to the pixels of the new
  // zoom.
  wheel(surface()->xForRow(1500), 1);
  for (int i = 0; i < 2; ++i) {
    QWidget* frame = testing_env::findWidget(window, core::indexedName("MarcFinestra", i));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_NEAR(frame->x(), surface()->xForRow(i == 0 ? 1300 : 1700), 1.0) << i;
    EXPECT_EQ(frame->height(), surface()->height());
  }
  action("M_GraphMode", 0)->trigger();
  EXPECT_EQ(window.session().graphStyle().mode, session::GraphMode::Overlaid);
}

}  // namespace
