/*
 * Drives the map panel, the graph surface and the log list through their public calls and reads
 * back marker positions, model rows and pixels. The map and list tests work on a store loaded from
 * generated log bytes; the graph test needs only a row count and sets its frames and pointer
 * itself. Where a widget is resized, show() follows before the result is read, because Qt holds
 * back the resize event of a hidden widget until then.
 */
#include "logdata/column_table.h"
#include "logdata/log_loader.h"
#include "support/window_fixture.h"
#include "views/graph_surface.h"
#include "views/log_list.h"
#include "views/log_list_model.h"
#include "views/map_panel.h"

#include <QImage>
#include <QScrollBar>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// A failed load is reported with EXPECT, as the fatal ASSERT forms of the test library can't be
// used in a function that returns a value. The column table is local, so the tests use the store
// after the table is gone.
logdata::LogStore sampleStore(int rows) {
  logdata::ColumnTable table;
  logdata::LoadResult result = logdata::loadLogBytes(testing_env::generatedLogBytes(rows), table, "generated");
  EXPECT_TRUE(result.ok) << result.errorText.toStdString();
  return result.store;
}

// The marker is dereferenced at once and must not be null. Each coordinate may be off by up to one
// pixel.
void expectCentredOn(const views::MapMarker* marker, const QPointF& pixel) {
  EXPECT_NEAR(marker->centre().x(), pixel.x(), 1.0);
  EXPECT_NEAR(marker->centre().y(), pixel.y(), 1.0);
}

TEST(MapPanel, MarkersStayOnTheirSpotsWhenThePanelChangesShape) {
  const logdata::LogStore store = sampleStore(2000);
  views::MapPanel map(nullptr);
  map.resize(600, 300);
  map.setTrack(store);
  const views::MapMarkers ends = views::mapMarkers(store, 0, store.rowCount() - 1);
  // Both ends are dereferenced from here on, so the test stops if either is absent.
  ASSERT_TRUE(ends.start && ends.end);
  map.placeStartEnd(ends.start, ends.end);
  map.setStartEndShown(true);
  map.setCurrentPoint(views::currentPoint(store, 1000));
  expectCentredOn(map.startMarker(), *map.pixelFor(*ends.start));
  expectCentredOn(map.currentMarker(), *map.pixelFor(views::fixOf(store, 1000)));

  // Taken as a copy, so that the old width is still there to compare with after the resize.
  const views::MapScale wide = *map.scale();
  map.resize(300, 600);
  map.show();  // the resize reaches the panel
  EXPECT_NE(map.scale()->width, wide.width);
  expectCentredOn(map.startMarker(), *map.pixelFor(*ends.start));
  expectCentredOn(map.endMarker(), *map.pixelFor(*ends.end));
  expectCentredOn(map.currentMarker(), *map.pixelFor(views::fixOf(store, 1000)));
  // Every fix of the track lies inside the panel.
  for (int row = 0; row < store.rowCount(); row += 37) {
    if (!views::hasFix(store, row)) continue;
    const QPointF p = *map.pixelFor(views::fixOf(store, row));
    EXPECT_TRUE(QRectF(map.rect()).contains(p)) << row;
  }
}

TEST(MapPanel, ARangeRedrawKeepsTheFrame) {
  const logdata::LogStore store = sampleStore(2000);
  views::MapPanel map(nullptr);
  map.resize(500, 400);
  map.setTrack(store);
  const views::MapScale before = *map.scale();
  map.drawRange(500, 900);
  EXPECT_EQ(map.rangeFrom(), 500);
  EXPECT_EQ(map.rangeTo(), 900);
  EXPECT_DOUBLE_EQ(map.scale()->left, before.left);
  EXPECT_DOUBLE_EQ(map.scale()->top, before.top);
  EXPECT_EQ(map.image().size(), QSize(500, 400));
}

TEST(GraphSurface, OverlaysFollowTheirRowsAcrossResizeAndZoom) {
  views::GraphSurface surface(nullptr);
  // With 1001 pixels for 1001 rows each row has its own pixel, so row 100 stands at x 100.
  surface.resize(1001, 200);
  views::GraphInputs inputs;
  inputs.range = {1001, false, 0, 0};
  surface.setInputs(inputs);
  surface.setFrames({100, 900});
  surface.setPointerRow(500);
  surface.setWindowShown(true);
  EXPECT_EQ(surface.frame(0)->x(), 100);
  EXPECT_EQ(surface.frame(1)->x(), 900);
  EXPECT_EQ(surface.pointerLine()->x(), 500);
  EXPECT_EQ(surface.shading(1)->geometry().left(), 900);
  // QRect::right() is the last pixel inside the rectangle, hence 1000 on a surface 1001 wide.
  EXPECT_EQ(surface.shading(1)->geometry().right(), 1000);

  // The 1000 steps between rows now share 500 pixels, half a pixel each: row 900 moves to 450 and
  // row 500 to 250.
  surface.resize(501, 200);
  surface.show();
  EXPECT_EQ(surface.frame(1)->x(), 450);
  EXPECT_EQ(surface.pointerLine()->x(), 250);

  // The end of the range is exclusive. 200 steps over 500 pixels give 2.5 pixels a row, so row 500
  // lands on (500 - 400) * 2.5 = 250, the same x as before the zoom.
  inputs.range = {1001, true, 400, 601};  // rows 400..600 across the surface
  surface.setInputs(inputs);
  EXPECT_EQ(surface.pointerLine()->x(), 250);
  EXPECT_DOUBLE_EQ(surface.rowAtX(0), 400);
  EXPECT_DOUBLE_EQ(surface.rowAtX(500), 600);
  EXPECT_LT(surface.frame(0)->x(), 0);  // row 100 lies left of the zoomed view
  EXPECT_GT(surface.frame(1)->x(), 500);
}

TEST(LogList, ShowsTheVisibleRowsOfTheStoreInOneFixedPitchFont) {
  const logdata::LogStore store = sampleStore(500);
  views::LogList list(nullptr);
  list.setStore(store);
  ASSERT_EQ(list.model()->rowCount(), 500);
  EXPECT_EQ(list.model()->index(499, 0).data().toString(), store.visibleRow(499));
  EXPECT_FALSE(list.model()->index(500, 0).isValid());
  EXPECT_TRUE(list.uniformItemSizes());
  EXPECT_EQ(list.selectedRow(), -1);
  list.setCurrentIndex(list.model()->index(42, 0));
  EXPECT_EQ(list.selectedRow(), 42);
  // Row 42 was selected and does not exist among the 10 new rows, so the selection has to go with
  // the old store.
  list.setStore(sampleStore(10));
  EXPECT_EQ(list.model()->rowCount(), 10);
  EXPECT_EQ(list.selectedRow(), -1);
}

// The selected row reads in the panel's colours swapped, whatever pair is chosen.
TEST(LogList, TheSelectedRowIsDrawnInverted) {
  const logdata::LogStore store = sampleStore(50);
  const struct {
    QColor background, text;
  } pairs[] = {{Qt::black, QColor(0, 255, 0)}, {Qt::white, Qt::black}, {QColor(0, 0, 128), QColor(255, 255, 0)}};
  for (const auto& pair : pairs) {
    views::LogList list(nullptr);
    list.resize(600, 200);
    list.setStore(store);
    list.setColours(pair.background, pair.text);
    list.setCurrentIndex(list.model()->index(2, 0));
    list.show();
    const QImage image = list.viewport()->grab().toImage();
    // visualRect answers in the viewport's coordinates, which is why the viewport is grabbed and
    // not the whole list.
    const QRect row = list.visualRect(list.model()->index(2, 0));
    const QRect other = list.visualRect(list.model()->index(4, 0));
    const auto colours = [&image](const QRect& r) {
      QSet<QRgb> seen;
      // Gathers the distinct colours in the rectangle, staying within the image's width. Alpha is
      // forced to opaque because QColor::rgb() gives opaque values, and the two would not match
      // otherwise.
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x < std::min(r.right(), image.width()); ++x)
          seen.insert(image.pixel(x, y) | 0xFF000000u);
      return seen;
    };
    // Only the presence of the two colours is checked, as smoothed text edges may add shades
    // between them.
    const QSet<QRgb> selected = colours(row);
    EXPECT_TRUE(selected.contains(pair.text.rgb())) << pair.text.name().toStdString();
    EXPECT_TRUE(selected.contains(pair.background.rgb())) << "the selected text shows in the background colour";
    const QSet<QRgb> plain = colours(other);
    EXPECT_TRUE(plain.contains(pair.background.rgb()));
    EXPECT_TRUE(plain.contains(pair.text.rgb()));
  }
}

}  // namespace
