/*
 * Turns the three view checks into a layout number, then computes panel rectangles and left-column
 * positions from fixed offsets in twips. arrangePanelsFor() and placeLeftColumn() both switch on
 * that number, and the second also needs a map height and a graph top, which the first works out.
 */
#include "panel_layout.h"

#include <algorithm>
#include <cmath>

namespace views {

std::int16_t layoutFor(bool map, bool list, bool graph) {
  // The tests go from three views down to one, so the first match is exact: map with list is
  // reached only when the graph is off.
  if (map && list && graph) return 0;
  if (map && list) return 1;
  if (map && graph) return 2;
  if (list && graph) return 3;
  if (map) return 4;
  if (list) return 5;
  if (graph) return 6;
  return 7;
}

PanelArrangement arrangePanelsFor(double W, double H, bool map, bool list, bool graph, double headerHeight, double P) {
  PanelArrangement a;
  a.layout = layoutFor(map, list, graph);
  const double width = W - P - 100;
  a.map.left = a.list.left = a.graph.left = P + 10;
  a.header.left = P + 70;
  a.map.width = a.list.width = a.graph.width = a.header.width = width;
  a.header.height = headerHeight;

  auto listUnder = [&](double headerTop, auto listHeight) {
    a.header.top = headerTop;
    a.list.top = a.header.bottom();
    a.list.height = listHeight(a.list.top);
  };
  auto graphAt = [&](double top) {
    a.graph.top = top;
    a.graph.height = H - top - kBottomReserve;
  };
  const double halfMap = H / 2 - 300;

  switch (a.layout) {
    case 0:
      a.map = {a.map.left, 10, width, halfMap};
      // With H = 12000 and a header of 300, the map is 5700 high, the header starts at 5700, the
      // list runs from 6000 to 8000 and the graph from 8000 to 10600, which is H less
      // kBottomReserve.
      listUnder(a.map.height, [&](double) { return H / 6; });
      graphAt(a.list.bottom());
      break;
    case 1:
      a.map = {a.map.left, 10, width, halfMap};
      listUnder(a.map.height, [&](double top) { return H - top - 1300; });
      break;
    case 2:
      a.map = {a.map.left, 10, width, halfMap};
      graphAt(a.map.height);
      break;
    case 3:
      listUnder(10, [&](double) { return halfMap; });
      graphAt(a.list.bottom());
      break;
    case 4: a.map = {a.map.left, 10, width, H - 10 - kBottomReserve}; break;
    case 5: listUnder(10, [&](double top) { return H - top - kBottomReserve; }); break;
    case 6: graphAt(10); break;
    default: break;
  }
  a.mapShown = map;
  a.listShown = a.listHeaderShown = list;
  a.graphShown = graph;
  return a;
}

double leftColumnHeight(double screenHeight) { return std::max(screenHeight - kBottomReserve, 0.0); }

double legendHeight(int drawnChannels) { return kLegendLabelTop + kLegendLabelPitch * drawnChannels + kLegendLabelTop; }

LeftColumnPlacement placeLeftColumn(const LeftColumnInput& in) {
  LeftColumnPlacement p;
  p.infoTop = in.panelHeight - in.infoHeight - 100;
  const double windowUnderLegend = std::round(p.infoTop - in.windowHeight - 130);
  switch (in.layout) {
    case 0:
    case 2:
    case 3:
      p.infoShown = p.buttonsShown = p.windowShown = true;
      // The smaller top wins: the window lines up with the graph unless that would bring it too
      // near the legend. With a limit of 8648 and a graph top of 8000 it goes to 8000.
      p.windowTop = std::min(windowUnderLegend, std::round(in.graphTop));
      p.buttonsTop = in.layout == 3 ? in.graphTop - in.buttonsHeight : in.mapHeight - in.buttonsHeight;
      break;
    case 1:
      p.buttonsShown = true;
      p.buttonsTop = in.mapHeight - in.buttonsHeight;
      break;
    case 4:
    case 5:
      p.buttonsShown = true;
      p.buttonsTop = in.panelHeight - in.buttonsHeight - 100;
      break;
    case 6:
      p.infoShown = p.buttonsShown = p.windowShown = true;
      // Stacked upwards from the legend: with infoTop 9678 and a window 900 high, the window
      // starts at 8648 and the buttons end there.
      p.windowTop = p.infoTop - in.windowHeight - 130;
      p.buttonsTop = p.windowTop - in.buttonsHeight;
      break;
    default: break;
  }
  return p;
}

}  // namespace views
