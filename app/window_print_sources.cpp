/*
 * Gathers what a print needs from the views controller into one PrintSources value. Sizes, legend
 * and list header are read during the call, but the two paint functions draw later through
 * captured panel pointers, so the panels must outlive the result.
 */
#include "app/window_print_sources.h"

#include "export/export_rows.h"
#include "session/log_session.h"
#include "views/graph_surface.h"
#include "views/left_column.h"
#include "views/log_list.h"
#include "views/log_view_controller.h"
#include "views/map_panel.h"

#include <QLabel>

namespace app {

exporting::PrintSources printSourcesOf(const views::LogViewController& v) {
  const session::LogSession& log = v.session();
  exporting::PrintSources s;
  s.logName = log.name();
  const views::MapPanel* map = v.map();
  s.mapSize = map->size();
  s.paintMap = [map](QPainter& painter, const QRectF& target) { map->paintMap(painter, target); };
  const views::GraphSurface* graph = v.graphSurface();
  s.graphSize = graph->size();
  s.paintGraph = [graph](QPainter& painter, const QRectF& target) { graph->paintGraph(painter, target); };
  s.window = exporting::windowFramesOf(log);
  for (int k = 0; k < exporting::kLegendLines; ++k) {
    const QLabel* label = v.leftColumn()->legendLabel(k);
    s.legend.push_back({!label->isHidden(), v.leftColumn()->legendColour(k), label->text()});
  }
  s.listHeader = v.listHeader()->text();
  // The row function captures its own LogStore by value, so it holds no reference to this local
  // after the return.
  const logdata::LogStore store = log.store();
  s.rowCount = store.rowCount();
  s.listEntry = [store](int row) { return store.visibleRow(row); };
  return s;
}

}  // namespace app
