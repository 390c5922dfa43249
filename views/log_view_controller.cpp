#include "log_view_controller.h"

#include "colour_number.h"
#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/options.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "core/twips.h"
#include "core/utilities.h"
#include "current_row.h"
#include "face_button.h"
#include "graph_panel.h"
#include "graph_surface.h"
#include "left_column.h"
#include "log_list.h"
#include "log_list_model.h"
#include "logdata/load_messages.h"
#include "logdata/log_loader.h"
#include "map_panel.h"
#include "panel_layout.h"
#include "pointer_readout.h"
#include "screen_arrangement.h"
#include "platform/busy_pointer.h"
#include "platform/services.h"
#include "signal_label.h"
#include "window_frames.h"
#include "window_mode.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

namespace views {

namespace {

// Rows are parsed on every core: a million-row log opens in about a third of a second. With the
// rows of the same file at hand (`previous`), an unchanged file is rebuilt from them instead.
logdata::LoadResult readLogFile(const QString& path, logdata::LogStore* previous = nullptr) {
  logdata::LoadOptions options;
  options.threads = 0;
  const std::unique_ptr<platform::ProgressJob> progress = platform::startProgress(
      core::translated({"Abriendo el log...", "S'està obrint el log...", "Opening the log...", "Ouverture du log..."}));
  options.progress = progress->callback();
  if (previous) return logdata::reloadLog(path, std::move(*previous), logdata::columnTable(), options);
  return logdata::loadLog(path, logdata::columnTable(), options);
}

void tellRefused(const logdata::LoadResult& result) {
  if (result.error != logdata::LoadError::Cancelled && platform::services().prompts)
    platform::services().prompts->inform(result.errorText, QLatin1String(core::kProgramTitle), platform::Icon::Warning);
}

QString warningDetails(const logdata::LoadResult& result) {
  QStringList lines;
  for (const logdata::LoadWarning& w : result.warnings) lines << w.text();
  return lines.join(QLatin1Char('\n'));
}

const QColor kTickedColour = colourFromNumber(65280);
const QColor kUntickedColour = colourFromNumber(12632256);

}  // namespace

LogViewController::LogViewController(QWidget* surface, ViewState& state, const ViewMenus& menus, SignalLabel* titol)
    : QObject(surface), m_view(state), m_menus(menus), m_titol(titol), m_surface(surface) {
  m_map = new MapPanel(surface);
  m_header = new ListHeaderLabel(surface);
  m_list = new LogList(surface);
  m_graph = new GraphPanel(surface);
  m_left = new LeftColumn(surface);
  m_current = new CurrentRow(this);
  for (QWidget* w : {static_cast<QWidget*>(m_map), static_cast<QWidget*>(m_header), static_cast<QWidget*>(m_list),
                     static_cast<QWidget*>(m_graph), static_cast<QWidget*>(m_left)})
    w->hide();
  m_windowMode = new WindowMode(*this);
  new PointerReadout(*this);

  for (int i = 0; i < 3; ++i) {
    FaceButton* box = m_left->viewBox(i);
    setViewBoxFace(i, false);
    connect(box, &QAbstractButton::toggled, this, [this, i](bool ticked) { onViewToggled(i, ticked); });
    // The menu item mirrors the box: checking it (by the user or the start-up) ticks the box.
    if (QAction* item = m_menus.viewSel[std::size_t(i)])
      connect(item, &QAction::toggled, box, [box](bool checked) { box->setChecked(checked); });
  }
  connect(m_map, &MapPanel::leftClicked, this, &LogViewController::onMapClicked);
  m_mapPlayMenus = addMapPlayMenus(m_menus.view);
  if (m_mapPlayMenus.wholeTrack) connect(m_mapPlayMenus.wholeTrack, &QAction::triggered, m_map, &MapPanel::showWholeTrack);
  connect(m_current, &CurrentRow::currentRowChanged, this, &LogViewController::onCurrentRow);
  connect(m_list->horizontalScrollBar(), &QScrollBar::valueChanged, m_header, &ListHeaderLabel::setScrollOffset);
  applyColours(m_colours);
}

LogViewController::~LogViewController() = default;

GraphSurface* LogViewController::graphSurface() const { return m_graph->surface(); }

QString LogViewController::logName() const { return m_titol ? m_titol->caption() : QString(); }

bool LogViewController::logOpen() const { return !core::trimBlanks(logName()).isEmpty(); }

bool LogViewController::viewTicked(int i) const { return m_left->viewBox(i)->isChecked(); }

void LogViewController::setViewBoxFace(int view, bool ticked) {
  m_left->viewBox(view)->setBackColour(ticked ? kTickedColour : kUntickedColour);
  if (QAction* item = m_menus.viewSel[std::size_t(view)]) item->setChecked(ticked);
  if (QAction* print = m_menus.print[std::size_t(view)]) print->setVisible(ticked);
}

void LogViewController::onViewToggled(int view, bool ticked) {
  setViewBoxFace(view, ticked);
  if (m_view.FormLoading) return;
  for (int i = 0; i < 3; ++i)
    core::writeSetting(core::viewSettingName(i), core::flagText(viewTicked(i)));
  if (!logOpen()) return;
  const RowSpan kept = m_windowMode->keptSelection();
  arrangePanels();
  loadLog(logName());
  if (kept.first >= 1 && kept.last >= 1) m_windowMode->restoreSelection(kept.first, kept.last);
}

void LogViewController::resetZoomButtons() {
  m_graph->saveButton()->hide();
  m_graph->zoomButton()->hide();
  m_graph->zoomButton()->setText(QStringLiteral("Zoom IN"));
  m_view.Zoomed = false;
}

void LogViewController::openLog(const QString& name) {
  resetZoomButtons();
  m_windowMode->setOn(false);
  // A name without file keeps the drawings, but its log has no rows to export or print.
  if (!QFileInfo(logPath(name)).isFile()) m_store = logdata::LogStore();
  arrangePanels();
  loadLog(name);
}

bool LogViewController::readAhead(const QString& name) {
  m_ahead.reset();
  const QString path = logPath(name);
  if (!QFileInfo(path).isFile()) return true;
  platform::BusyPointer busy;
  // The open log opened again: an unchanged file is rebuilt from a copy of its rows, which stay
  // the open log's until the load takes the new ones.
  const bool reopen = !m_storePath.isEmpty() && path == m_storePath;
  logdata::LogStore previous;
  if (reopen) previous = m_store;
  logdata::LoadResult result = readLogFile(path, reopen ? &previous : nullptr);
  if (!result.ok) {
    tellRefused(result);
    return false;
  }
  m_aheadPath = path;
  m_ahead = std::move(result);
  return true;
}

void LogViewController::closeLog() {
  resetZoomButtons();
  hideViews();
  m_left->hide();
  // A closed log's rows are not kept: the next log would otherwise be read beside them.
  releaseRows();
  m_storePath.clear();
}

void LogViewController::hideViews() {
  for (QWidget* w : {static_cast<QWidget*>(m_map), static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_header),
                     static_cast<QWidget*>(m_graph)})
    w->hide();
}

void LogViewController::showArrangedViews() {
  m_map->setVisible(m_view.MapShown);
  m_list->setVisible(m_view.ListShown);
  m_header->setVisible(m_view.ListHeaderShown);
  m_graph->setVisible(m_view.GraphShown);
}

void LogViewController::arrangePanels() {
  platform::BusyPointer busy;
  hideViews();
  m_left->hidePanels();
  emit stopRequested();

  const PanelArrangement a = arrangePanelsOnScreen(viewTicked(0), viewTicked(1), viewTicked(2), m_header->font());
  m_view.Layout = a.layout;
  m_view.MapShown = a.mapShown;
  m_view.ListShown = a.listShown;
  m_view.ListHeaderShown = a.listHeaderShown;
  m_view.GraphShown = a.graphShown;
  if (a.mapShown) m_map->setGeometry(pixelRect(a.map));
  if (a.listShown) {
    m_header->setGeometry(pixelRect(a.header));
    m_list->setGeometry(pixelRect(a.list));
  }
  if (a.graphShown) {
    m_graph->setGeometry(pixelRect(a.graph));
    m_graph->layoutChildren();
  }
  m_map->setCurrentPoint(std::nullopt);
  m_graph->scrollBar()->setValue(0);
  m_left->setGeometry(0, core::twipsToPx(kLeftColumnTop), core::twipsToPx(kLeftColumnWidth),
                      core::twipsToPx(leftColumnHeight(screenHeightTwips())));
  showArrangedViews();
  m_left->show();
}

QString LogViewController::logPath(const QString& name) const {
  if (!m_inPlacePath.isEmpty() && name == m_inPlaceName) return m_inPlacePath;
  return core::logFilePath(name);
}

void LogViewController::readInPlace(const QString& name, const QString& path) {
  m_inPlaceName = name;
  m_inPlacePath = path;
}

void LogViewController::loadLog(const QString& name) {
  const QString path = logPath(name);
  if (!QFileInfo(path).isFile()) {
    m_ahead.reset();
    placeLeftColumn();
    return;
  }
  platform::BusyPointer busy;
  logdata::LoadResult result;
  const bool reload = !m_storePath.isEmpty() && path == m_storePath;
  if (m_ahead && m_aheadPath == path) {
    result = std::move(*m_ahead);
  } else if (reload) {
    // The open log again (zoom, filters, colours, settings): every view lets its rows go first,
    // so they are rebuilt from memory or read again without a second copy alongside.
    logdata::LogStore previous = std::move(m_store);
    releaseRows();
    result = readLogFile(path, &previous);
  } else {
    result = readLogFile(path);
  }
  m_ahead.reset();
  if (!result.ok) {
    tellRefused(result);
    if (reload) {
      // The file changed and is refused now: the log stays open without rows, so no command
      // works on rows the file no longer holds.
      showRows(logdata::LogStore(), result.drawNeg, nullptr);
      return;
    }
    // The previous rows and drawings stay: better than showing this file under the last layout.
    showArrangedViews();
    placeLeftColumn();
    return;
  }
  m_storePath = path;
  showRows(result.store, result.drawNeg, &result);
  emit logLoaded(path);
}

void LogViewController::releaseRows() {
  m_store = logdata::LogStore();
  m_list->setStore(m_store);
  m_map->setTrack(m_store);
  m_graph->surface()->setInputs(GraphInputs{});
}

void LogViewController::showRows(const logdata::LogStore& store, int drawNeg, const logdata::LoadResult* load) {
  hideViews();
  m_left->setReadout({}, {});
  const logdata::ColumnTable& table = logdata::columnTable();
  m_store = store;
  const int rows = m_store.rowCount();
  m_view.RowCount = rows;
  m_view.FirstLon = m_store.firstLon();
  m_view.FirstLat = m_store.firstLat();
  m_list->setStore(m_store);
  m_analysis.reset(m_store, table);
  m_list->listModel()->setExceedances(&m_analysis.exceedances());
  m_header->setText(table.listHeader());

  // Map frame and track, graph scale, scroll bar, pointer and frames, then the curves.
  m_map->setTrack(m_store);
  GraphSurface* surface = m_graph->surface();
  surface->setInputs(graphInputsFor(m_store, table, GraphRange{rows, m_view.Zoomed, m_view.ZoomStart, m_view.ZoomEnd},
                                    core::options().GraphicType, drawNeg, m_analysis.exceedances()));
  m_graph->setRowRange(rows);
  surface->setPointerRow(0);
  surface->setFrames(initialFrames(rows));

  // Start and end markers: none for a log without a fix.
  const bool hasFix = m_view.FirstLon != QLatin1String("0") && m_view.FirstLat != QLatin1String("0");
  if (hasFix) {
    const MapMarkers markers = mapMarkers(m_store, 0, rows - 1);
    m_map->placeStartEnd(markers.start, markers.end);
  }
  m_map->setStartEndShown(hasFix);

  showArrangedViews();
  m_left->setLegend(graphLegend(table));
  placeLeftColumn();
  if (load) emit loadNoticed(logdata::warningSummary(*load), warningDetails(*load));
  else emit loadNoticed({}, {});
  emit analysisInputsChanged();
}

void LogViewController::replaceRows(const logdata::LogStore& store, int changedRow) {
  const bool widthChanged = store.layout().columnCount != m_store.layout().columnCount;
  m_store = store;
  m_list->listModel()->replaceStore(store, changedRow, widthChanged);
  m_header->setText(logdata::columnTable().listHeader());
  m_analysis.reset(m_store, logdata::columnTable());
  m_list->listModel()->setExceedances(&m_analysis.exceedances());
  emit analysisInputsChanged();
}

void LogViewController::refreshLimits() {
  const logdata::ColumnTable& table = logdata::columnTable();
  m_analysis.refreshLimits(m_store, table);
  m_list->listModel()->setExceedances(&m_analysis.exceedances());
  GraphSurface* surface = m_graph->surface();
  GraphInputs inputs = surface->inputs();
  inputs.bands = graphBands(m_analysis.exceedances(), table);
  surface->setInputs(std::move(inputs));
  emit analysisInputsChanged();
}

void LogViewController::placeLeftColumn() {
  LeftColumnInput in;
  in.layout = m_view.Layout;
  in.panelHeight = core::pixelsToTwips(m_left->height());
  in.infoHeight = m_left->infoHeightTwips();
  in.buttonsHeight = m_left->buttonsHeightTwips();
  in.windowHeight = m_left->windowHeightTwips();
  in.mapHeight = core::pixelsToTwips(m_map->height());
  in.graphTop = core::pixelsToTwips(m_graph->y());
  m_left->place(views::placeLeftColumn(in));
}

void LogViewController::redrawMapRange(int from, int to) {
  if (m_view.Loading || !viewTicked(0)) return;
  m_map->drawRange(from, to);
  const MapMarkers markers = mapMarkers(m_map->track(), from, to);
  m_map->placeStartEnd(markers.start, markers.end);
}

void LogViewController::onMapClicked(const GeoPoint& position, const QPoint& globalPos) {
  if (position.lon == 0 || position.lat == 0 || !m_menus.ocult || !m_menus.pintaPunt) return;
  // The link is built by the map-link command from this spot: latitude, then longitude.
  m_menus.pintaPunt->setData(QStringList{core::shortestDecimal(position.lat), core::shortestDecimal(position.lon)});
  // The menu hangs to the left of the pointer: its right edge is at the click.
  m_menus.ocult->popup(globalPos - QPoint(m_menus.ocult->sizeHint().width(), 0));
}

void LogViewController::onCurrentRow(int row) {
  m_graph->surface()->setPointerRow(row);
  m_map->setCurrentPoint(currentPoint(m_map->track(), row));
}

void LogViewController::applyColours(const PanelColours& c) {
  m_colours = c;
  QPalette p = m_surface->palette();
  p.setColor(QPalette::Window, c.background);
  p.setColor(QPalette::WindowText, c.foreground);
  m_surface->setPalette(p);
  m_surface->setAutoFillBackground(true);
  m_header->setColours(c.background, c.foreground);
  m_left->setColours(c.background, c.foreground, c.graphBackground);
  m_map->setColours(c.mapBackground, c.mapForeground);
  m_map->applyTileSettings();
  m_list->setColours(c.listBackground, c.listForeground);
  m_graph->setColours(c.graphBackground, c.graphForeground, c.pointer);
}

}  // namespace views
