// The panels that batch pictures and prints draw, laid out as the window lays them out, with no widget:
// the map picture, the graph's inputs, the legend and the list, from a log read by a batch run.
#pragma once

#include "app/batch_runner.h"
#include "export/print_commands.h"
#include "views/graph_renderer.h"
#include "views/map_picture.h"
#include "views/panel_colours.h"

#include <QImage>
#include <QSize>
#include <vector>

namespace app {

class BatchPanels {
 public:
  // The panels of the stored views plus `tickedViews` (0 map 1 list 2 graph), arranged on the
  // screen, in the stored colours, with the log's selection as window mode shows it.
  BatchPanels(const BatchLog& log, const std::vector<int>& tickedViews);

  // What the print menu prints of them (the map laid out at its place on the screen).
  exporting::PrintSources printSources();
  // The map panel at `size` as the screen shows it; waits at most `tileWaitMs` for map tiles.
  QImage mapImage(const QSize& size, int tileWaitMs);
  // The graph panel at `size` as the screen shows it (its scroll bar left out).
  QImage graphImage(const QSize& size) const;

 private:
  // The map laid out at `size`: frame, range and the tiles of its zoom asked for.
  void layOutMap(const QSize& size);

  const BatchLog& m_log;
  views::PanelColours m_colours;
  bool m_mapTicked = false;
  QSize m_mapSize;
  QSize m_graphPanelSize;
  views::MapPicture m_map;
  views::GraphInputs m_graph;
};

}  // namespace app
