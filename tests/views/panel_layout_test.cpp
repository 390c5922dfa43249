/*
 * Checks the arithmetic that divides a window between the map, list and graph panels and positions
 * the column to their left. No window is created: sizes go in as plain numbers and positions come
 * back. The layout number from 0 to 7 links the two halves, since arrangePanelsFor reports it and
 * placeLeftColumn takes it as input. The left column tests feed in their own round sizes, so an
 * error in the panel split does not reach them.
 */
#include "views/panel_layout.h"

#include <gtest/gtest.h>

namespace {

using views::arrangePanelsFor;
using views::placeLeftColumn;

constexpr double W = 15360;  // 1024 x 768 pixels at 15 twips per pixel
constexpr double H = 11520;
constexpr double kHeader = 240;

TEST(PanelLayout, AllThreeViewsOnA1024By768Screen) {
  const auto a = arrangePanelsFor(W, H, true, true, true, kHeader);
  EXPECT_EQ(a.layout, 0);
  EXPECT_DOUBLE_EQ(a.map.top, 10);
  EXPECT_DOUBLE_EQ(a.map.bottom(), 5470);
  EXPECT_DOUBLE_EQ(a.map.height, 5460);
  // The map is 11520 / 2 - 300 = 5460 high and starts at 10, so the header overlaps its last 10
  // twips. Stacking from the map's bottom instead would push the list and graph down by 10 and
  // shorten the graph.
  EXPECT_DOUBLE_EQ(a.header.top, 5460);  // the map's height, not its bottom
  EXPECT_DOUBLE_EQ(a.list.top, 5460 + kHeader);
  EXPECT_DOUBLE_EQ(a.list.height, 1920);
  EXPECT_DOUBLE_EQ(a.graph.top, a.list.bottom());
  EXPECT_DOUBLE_EQ(a.graph.height, H - a.graph.top - 1400);
  for (const auto* r : {&a.map, &a.list, &a.graph}) {
    EXPECT_DOUBLE_EQ(r->left, 1750);
    EXPECT_DOUBLE_EQ(r->width, W - 1740 - 100);
  }
  EXPECT_DOUBLE_EQ(a.header.left, 1810);
}

TEST(PanelLayout, EveryArrangementShowsItsPanelsAndSizes) {
  struct Case {
    bool map, list, graph;
    int layout;
    double mapHeight, listTop, listHeight, graphTop;  // -1: not shown
  };
  const double half = H / 2 - 300;
  // A list below the map ends at H - 1300, 100 twips lower than a graph does, while a list on its
  // own ends at H - 1400.
  const Case cases[] = {
      {true, true, true, 0, half, half + kHeader, H / 6, half + kHeader + H / 6},
      {true, true, false, 1, half, half + kHeader, H - (half + kHeader) - 1300, -1},
      {true, false, true, 2, half, -1, -1, half},
      {false, true, true, 3, -1, 10 + kHeader, half, 10 + kHeader + half},
      {true, false, false, 4, H - 10 - 1400, -1, -1, -1},
      {false, true, false, 5, -1, 10 + kHeader, H - (10 + kHeader) - 1400, -1},
      {false, false, true, 6, -1, -1, -1, 10},
      {false, false, false, 7, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const auto a = arrangePanelsFor(W, H, c.map, c.list, c.graph, kHeader);
    EXPECT_EQ(a.layout, c.layout);
    EXPECT_EQ(views::layoutFor(c.map, c.list, c.graph), c.layout);
    EXPECT_EQ(a.mapShown, c.map);
    EXPECT_EQ(a.listShown, c.list);
    EXPECT_EQ(a.listHeaderShown, c.list);
    EXPECT_EQ(a.graphShown, c.graph);
    if (c.map) {
      EXPECT_DOUBLE_EQ(a.map.top, 10);
      EXPECT_DOUBLE_EQ(a.map.height, c.mapHeight);
    }
    if (c.list) {
      EXPECT_DOUBLE_EQ(a.list.top, c.listTop);
      EXPECT_DOUBLE_EQ(a.list.height, c.listHeight);
      EXPECT_DOUBLE_EQ(a.header.bottom(), a.list.top);
    }
    if (c.graph) {
      EXPECT_DOUBLE_EQ(a.graph.top, c.graphTop);
      EXPECT_DOUBLE_EQ(a.graph.bottom(), H - 1400);  // every graph ends at the same place
    }
  }
}

TEST(PanelLayout, LegendGrowsByOneLabelPitchPerChannel) {
  EXPECT_DOUBLE_EQ(views::legendHeight(0), 120);
  EXPECT_DOUBLE_EQ(views::legendHeight(1), 354);
  EXPECT_DOUBLE_EQ(views::legendHeight(13), 234 * 13 + 120);
  EXPECT_DOUBLE_EQ(views::leftColumnHeight(H), H - 1400);
}

TEST(PanelLayout, LeftColumnFollowsTheArrangement) {
  views::LeftColumnInput in;
  in.panelHeight = 10000;
  in.infoHeight = 3000;
  in.buttonsHeight = 1100;
  in.windowHeight = 600;
  in.mapHeight = 5000;
  const double infoTop = 10000 - 3000 - 100;  // 6900
  struct Case {
    int layout;
    double graphTop;
    bool info, buttons, window;
    double buttonsTop, windowTop;  // -1: not checked
  };
  // The window's lowest place is 6900 - 600 - 130 = 6170. A graph top of 7500 lies below that, so
  // 6170 is used; 5800 lies above it and is taken instead. Layout 6 ignores its graph top of 10
  // and stacks the buttons on the window, at 5070.
  const Case cases[] = {
      {0, 7500, true, true, true, 5000 - 1100, infoTop - 600 - 130},  // the legend decides
      {0, 5800, true, true, true, 5000 - 1100, 5800},                 // the graph's top decides
      {2, 5000, true, true, true, 3900, 5000},
      {3, 4000, true, true, true, 4000 - 1100, 4000},
      {1, 0, false, true, false, 3900, -1},
      {4, 0, false, true, false, 10000 - 1100 - 100, -1},
      {5, 0, false, true, false, 10000 - 1100 - 100, -1},
      {6, 10, true, true, true, infoTop - 600 - 130 - 1100, infoTop - 600 - 130},
      {7, 0, false, false, false, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    in.layout = std::int16_t(c.layout);
    in.graphTop = c.graphTop;
    const auto p = placeLeftColumn(in);
    // The info position is filled in even for layouts that hide the info panel.
    EXPECT_DOUBLE_EQ(p.infoTop, infoTop);
    EXPECT_EQ(p.infoShown, c.info);
    EXPECT_EQ(p.buttonsShown, c.buttons);
    EXPECT_EQ(p.windowShown, c.window);
    if (c.buttonsTop >= 0) EXPECT_DOUBLE_EQ(p.buttonsTop, c.buttonsTop);
    if (c.windowTop >= 0) EXPECT_DOUBLE_EQ(p.windowTop, c.windowTop);
  }
}

}  // namespace
