/*
 * Paints a log's map and graph panels into images and gathers what a print of the log needs, using
 * painters instead of widgets. The constructor reads the stored colours, view choice and graph
 * style once and works out the panel sizes. Printing and the map image then each lay out the one
 * shared map at their own size before it is painted, while the graph image only reads the prepared
 * inputs. The log is held by reference and the print sources refer back to the map and graph here,
 * so the log must outlive the panels and the panels the sources.
 */
#include "batch_pictures.h"

#include "analysis/track_colouring.h"
#include "core/options.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "dialogs/settings_propagation.h"
#include "views/graph_axes.h"
#include "views/graph_menus.h"
#include "views/graph_overlays.h"
#include "views/graph_panel.h"
#include "views/log_analysis.h"
#include "session/list_font.h"
#include "views/screen_arrangement.h"
#include "views/scroll_bar_style.h"

#include <QPainter>
#include <algorithm>

namespace app {

namespace {

// The faint edge the screen draws round a view's drawing.
void drawScreenEdge(QPainter& painter, const QRect& rect, const QColor& foreground) {
  // The colour is mostly transparent (alpha 70 of 255) and blends with what is already there, so
  // the edge has to be drawn after the panel's content.
  QColor edge = foreground;
  edge.setAlpha(70);
  painter.setPen(edge);
  painter.setBrush(Qt::NoBrush);
  // A one-pixel outline covers one pixel more than its rectangle each way. For an 800x600 panel at
  // the origin the rectangle becomes 799x599, and its lines fall on columns 0 and 799 and rows 0
  // and 599, inside the image.
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

// A new QImage holds undefined pixels until it is filled, so the fill must come before any
// painting. The format has no alpha, so the picture is opaque.
QImage emptyImage(const QSize& size, const QColor& fill) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

}  // namespace

BatchPanels::BatchPanels(const BatchLog& log, const std::vector<int>& tickedViews) : m_log(log) {
  m_colours = dialogs::coloursFromSettings(dialogs::MainWindowColours{}).panels;
  bool ticked[3];
  // A view counts when the settings show it or the caller asks for it. Asking for the map while
  // the settings show the list arranges both, and the map gets the size it has beside the list.
  for (int i = 0; i < 3; ++i)
    ticked[i] = core::storedViewShown(i) || std::find(tickedViews.begin(), tickedViews.end(), i) != tickedViews.end();
  m_mapTicked = ticked[0];
  const views::PanelArrangement arrangement =
      views::arrangePanelsOnScreen(ticked[0], ticked[1], ticked[2], session::listFont());
  // Used for printing only; mapImage lays the map out at the size its caller gives.
  m_mapSize = views::pixelRect(arrangement.map).size();
  m_graphPanelSize = views::pixelRect(arrangement.graph).size();

  m_map.setColours(m_colours.mapBackground, m_colours.mapForeground);
  m_map.applyTileSettings(QSizeF(m_mapSize));
  // The track in the colours the window draws it in.
  m_map.setColourColumn(analysis::trackColourColumn(log.table(), core::readSetting(core::setting::MapColour)));

  const logdata::LogStore& store = log.store();
  views::LogAnalysis analysis;
  analysis.reset(store, log.table());
  m_graph = views::graphInputsFor(store, log.table(), views::GraphRange{store.rowCount(), false, 0, 0},
                                  log.session().options().graphScale, core::storedDrawNeg(), analysis.exceedances());
  // The graph as the window draws it with the stored style: overlaid or stacked, its time axis.
  m_graph.style = views::storedGraphStyle();
  // Row times are worked out only when the style has a time axis and the log has rows; otherwise
  // the graph's times keep their default.
  if (m_graph.style.timeAxis != session::TimeAxis::None && store.rowCount() > 0)
    m_graph.times = views::rowSecondsOf(analysis.times(store));
  m_graph.background = m_colours.graphBackground;
  m_graph.foreground = m_colours.graphForeground;
}

// The map is shared state: each call replaces the layout of the one before, so it must come right
// before the painting that relies on it.
void BatchPanels::layOutMap(const QSize& size) {
  m_map.setTrack(m_log.store(), QSizeF(size));
  // The selection draws only its rows, as window mode does on the map of the window.
  if (const std::optional<RowRangeText>& rows = m_log.selectedRows(); rows && m_mapTicked)
    m_map.drawRange(rows->first, rows->last, QSizeF(size));
  // Comes last so that the tiles are asked for with the track and any selected range already in
  // place.
  m_map.requestTiles(QSizeF(size));
}

exporting::PrintSources BatchPanels::printSources() {
  exporting::PrintSources s;
  s.logName = m_log.name();
  layOutMap(m_mapSize);
  s.mapSize = QSizeF(m_mapSize);
  // The closures below run later, while the pages are printed. They hold references to the map and
  // graph members, so this object must still exist then, and a mapImage call in between would
  // change the map they print.
  const views::MapPicture& map = m_map;
  const double mapWidth = m_mapSize.width();
  // The width the map was laid out at goes along with the target, since the target on the page can
  // have another size.
  s.paintMap = [&map, mapWidth](QPainter& painter, const QRectF& target) { map.paint(painter, target, mapWidth); };
  s.graphSize = QSizeF(views::GraphPanel::surfaceRectFor(m_graphPanelSize, views::kScrollBarThickness).size());
  const views::GraphInputs& graph = m_graph;
  s.paintGraph = [&graph](QPainter& painter, const QRectF& target) { views::drawGraph(painter, target, graph); };
  const std::vector<views::LegendEntry> legend = views::graphLegend(m_log.table());
  // The legend always gets kLegendLines entries: with three channels, those from k = 3 on are
  // marked unused, and channels beyond the limit are dropped.
  for (int k = 0; k < exporting::kLegendLines; ++k) {
    if (k < int(legend.size()))
      s.legend.push_back({true, legend[std::size_t(k)].colour, legend[std::size_t(k)].name});
    else
      s.legend.push_back({false, QColor(), QString()});
  }
  s.listHeader = m_log.table().listHeader();
  const logdata::LogStore store = m_log.store();
  s.rowCount = store.rowCount();
  // Unlike the map and graph closures, this one holds a LogStore value of its own, not a reference
  // to a member.
  s.listEntry = [store](int row) { return store.visibleRow(row); };
  s.window = m_log.frames();
  return s;
}

QImage BatchPanels::mapImage(const QSize& size, int tileWaitMs) {
  layOutMap(size);
  // The picture is painted only once, so the wait has to come before painting; a tile arriving
  // later would not get in.
  m_map.waitForVisibleTiles(QSizeF(size), tileWaitMs);
  QImage image = emptyImage(size, m_colours.mapBackground);
  QPainter painter(&image);
  const QRectF target(QPointF(0, 0), QSizeF(size));
  m_map.paint(painter, target, size.width());
  drawScreenEdge(painter, image.rect(), m_colours.mapForeground);
  // Start and end of the drawn rows; none for a log without a fix.
  const views::MapMarkers markers = views::mapMarkers(m_log.store(), m_map.rangeFrom(), m_map.rangeTo());
  // The array holds pointers to the optionals inside `markers`, which therefore has to stay alive
  // through the loop.
  const std::pair<const std::optional<views::GeoPoint>*, QColor> shown[] = {{&markers.start, views::kStartMarkerColour},
                                                                            {&markers.end, views::kEndMarkerColour}};
  // A marker is skipped in two cases: there is no position for it, or the map gives no pixel for
  // that position.
  for (const auto& [at, colour] : shown)
    if (*at)
      if (const auto pixel = m_map.pixelFor(target, **at))
        views::drawShownMarker(painter, views::shownMarkerCentre(*pixel), colour);
  return image;
}

QImage BatchPanels::graphImage(const QSize& size) const {
  QImage image = emptyImage(size, m_colours.graphBackground);
  QPainter painter(&image);
  const QRect surface = views::GraphPanel::surfaceRectFor(size, views::kScrollBarThickness);
  // Keeps the graph out of the strip that the scroll bar takes up.
  painter.setClipRect(surface);
  views::drawGraph(painter, QRectF(surface), m_graph);
  drawScreenEdge(painter, surface, m_colours.graphForeground);
  const std::optional<views::FramePositions> frames = m_log.frames();
  // Without a selection default frame positions are passed in, and the shading and frame
  // rectangles that result are not drawn; the pointer is drawn either way.
  const views::GraphOverlayRects overlays =
      views::graphOverlayRects(surface.size(), m_graph.range, 0, frames.value_or(views::FramePositions{}));
  // Each overlay in its own place, as its widget paints it (the shading's hatch starts at its corner).
  auto paintAt = [&](const QRect& r, auto paintFace, const QColor& colour) {
    painter.save();
    painter.translate(surface.topLeft() + r.topLeft());
    // The clip is in the overlay's own coordinates and replaces the surface's, so it has to
    // include the surface's bounds. An overlay 20 wide at x = -5 sees the surface start at x = 5,
    // so only its columns 5 to 19 are painted.
    painter.setClipRect(QRect(QPoint(0, 0), r.size()).intersected(QRect(-r.topLeft(), surface.size())));
    paintFace(painter, QRect(QPoint(0, 0), r.size()), colour);
    painter.restore();
  };
  if (frames)
    for (const QRect& r : overlays.shading) paintAt(r, views::paintWindowShading, m_colours.graphForeground);
  // The order sets what covers what: the pointer goes over the shading, and the window frames over
  // both.
  paintAt(overlays.pointer, views::paintPointerLine, m_colours.pointer);
  if (frames)
    for (const QRect& r : overlays.frames) paintAt(r, views::paintWindowFrame, m_colours.graphForeground);
  // The scroll bar lies outside the surface, so with the clip still on it would not show.
  painter.setClipping(false);
  // The scroll bar under the graph, at the first row as a log opens, with the panel's page step.
  const int rowCount = m_log.store().rowCount();
  // The second figure is the last row: 500 rows give 499, and an empty log gives 0 instead of -1.
  const views::ScrollBarPosition position{0, std::max(rowCount - 1, 0), 0, views::GraphPanel::pageStepFor(rowCount)};
  views::paintScrollBar(painter, views::GraphPanel::scrollBarRectFor(size, views::kScrollBarThickness), Qt::Horizontal,
                        position, m_colours.graphBackground, m_colours.graphForeground);
  return image;
}

}  // namespace app
