/*
 * Joins the map, the list with its header, the graph and the left column to one log session.
 * Changes of zoom, row, style or limits go to the session, and its signals come back to slots here
 * that update the panels. Around a reload, releaseRows() empties the panels and showLoad() fills
 * them by the outcome. Placing comes in two strengths: arrangePanels() hides, resets and shows the
 * views, while placePanels() sets just their geometry. The left column is placed last, because its
 * sums need the sizes of the others and the height of the legend.
 */
#include "log_view_controller.h"

#include "colour_number.h"
#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/options.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "core/twips.h"
#include "core/utilities.h"
#include "face_button.h"
#include "graph_axes.h"
#include "graph_mouse.h"
#include "graph_panel.h"
#include "graph_surface.h"
#include "left_column.h"
#include "log_list.h"
#include "log_list_model.h"
#include "logdata/load_messages.h"
#include "logdata/log_loader.h"
#include "map_colour_menu.h"
#include "map_panel.h"
#include "panel_layout.h"
#include "pointer_readout.h"
#include "screen_arrangement.h"
#include "platform/busy_pointer.h"
#include "platform/services.h"
#include "session/log_session.h"
#include "window_frames.h"
#include "window_mode.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTimer>

namespace views {

namespace {

// Rows are parsed on every core: a million-row log opens in about a third of a second. With the
// rows of the same file at hand (`previous`), an unchanged file is rebuilt from them instead.
logdata::LoadResult readLogFile(const QString& path, logdata::LogStore* previous, logdata::ColumnTable& columns,
                                const core::ColumnSettings& settings) {
  platform::BusyPointer busy;
  logdata::LoadOptions options;
  options.threads = 0;
  options.columns = settings;
  const std::unique_ptr<platform::ProgressJob> progress = platform::startProgress(
      core::translated({"Abriendo el log...", "S'està obrint el log...", "Opening the log...", "Ouverture du log..."}));
  options.progress = progress->callback();
  // The previous store is given up by move, so its content must not be relied on after this call.
  if (previous) return logdata::reloadLog(path, std::move(*previous), columns, options);
  return logdata::loadLog(path, columns, options);
}

QString warningDetails(const logdata::LoadResult& result) {
  QStringList lines;
  for (const logdata::LoadWarning& w : result.warnings) lines << w.text();
  return lines.join(QLatin1Char('\n'));
}

// Stays silent when there is no text or no prompt service to show it.
void tellRefused(const QString& text) {
  if (!text.isEmpty() && platform::services().prompts)
    platform::services().prompts->inform(text, QLatin1String(core::kProgramTitle), platform::Icon::Warning);
}

const QColor kTickedColour = colourFromNumber(65280);
const QColor kUntickedColour = colourFromNumber(12632256);

}  // namespace

LogViewController::LogViewController(QWidget* surface, const ViewMenus& menus, session::LogSession& session)
    : QObject(surface), m_menus(menus), m_session(session), m_surface(surface) {
  // The session does the reading in reload(), so it needs its reader before the first one.
  m_session.setReader(readLogFile);
  m_map = new MapPanel(surface);
  m_header = new ListHeaderLabel(surface);
  m_list = new LogList(surface);
  m_graph = new GraphPanel(surface);
  m_left = new LeftColumn(surface);
  for (QWidget* w : {static_cast<QWidget*>(m_map), static_cast<QWidget*>(m_header), static_cast<QWidget*>(m_list),
                     static_cast<QWidget*>(m_graph), static_cast<QWidget*>(m_left)})
    w->hide();
  // WindowMode and PointerReadout receive the controller while it is still being built: the panel
  // pointers are set by now, the map and graph menu members are not yet.
  m_windowMode = new WindowMode(*this);
  m_pointerReadout = new PointerReadout(*this);
  surface->installEventFilter(this);

  for (int i = 0; i < 3; ++i) {
    FaceButton* box = m_left->viewBox(i);
    // The unticked face is set before the box is connected, so this does not run onViewToggled()
    // and write the settings.
    setViewBoxFace(i, false);
    connect(box, &QAbstractButton::toggled, this, [this, i](bool ticked) { onViewToggled(i, ticked); });
    // The menu item mirrors the box: checking it (by the user or the start-up) ticks the box.
    if (QAction* item = m_menus.viewSel[std::size_t(i)])
      connect(item, &QAction::toggled, box, [box](bool checked) { box->setChecked(checked); });
  }
  connect(m_map, &MapPanel::leftClicked, this, &LogViewController::onMapClicked);
  m_mapPlayMenus = addMapPlayMenus(m_menus.view);
  if (m_mapPlayMenus.wholeTrack)
    connect(m_mapPlayMenus.wholeTrack, &QAction::triggered, m_map, &MapPanel::showWholeTrack);
  m_graphMenus = installGraphMenus(m_menus.view, m_session);
  new GraphMouse(*this);
  connect(&m_session, &session::LogSession::graphStyleChanged, this, &LogViewController::applyGraphStyle);
  connect(&m_session, &session::LogSession::rangeChanged, this, &LogViewController::onRangeChanged);
  connect(&m_session, &session::LogSession::currentRowChanged, this, &LogViewController::onCurrentRow);
  // A negative row takes the point off the map; another row is looked up in the track the map
  // itself holds.
  connect(&m_session, &session::LogSession::pointerRowChanged, this,
          [this](int row) { m_map->setPointerPoint(row < 0 ? std::nullopt : currentPoint(m_map->track(), row)); });
  // The track's colour: the menu holds the choice in the session.
  new MapColourMenu(m_menus.view, m_session);
  connect(&m_session, &session::LogSession::trackColouringChanged, this, &LogViewController::applyTrackColouring);
  connect(&m_session, &session::LogSession::refused, this,
          [](const QString&, const QString& text) { tellRefused(text); });
  connect(&m_session, &session::LogSession::aboutToReload, this, &LogViewController::releaseRows);
  connect(&m_session, &session::LogSession::reloaded, this, &LogViewController::showLoad);
  connect(&m_session, &session::LogSession::rowsReplaced, this, &LogViewController::onRowsReplaced);
  connect(&m_session, &session::LogSession::limitsChanged, this, &LogViewController::refreshLimits);
  connect(m_list->horizontalScrollBar(), &QScrollBar::valueChanged, m_header, &ListHeaderLabel::setScrollOffset);
  // Comes last because it passes colours to all the panels made above.
  applyColours(m_colours);
}

LogViewController::~LogViewController() = default;

GraphSurface* LogViewController::graphSurface() const { return m_graph->surface(); }

QString LogViewController::logName() const { return m_session.name(); }

bool LogViewController::logOpen() const { return m_session.isOpen(); }

const logdata::LogStore& LogViewController::store() const { return m_session.store(); }

bool LogViewController::viewTicked(int i) const { return m_left->viewBox(i)->isChecked(); }

// Sets the box's colour, the menu item and the print item together. The item's toggled signal sets
// the box in turn, but the box has that state already and Qt signals only a change, so the echo
// ends there.
void LogViewController::setViewBoxFace(int view, bool ticked) {
  m_left->viewBox(view)->setBackColour(ticked ? kTickedColour : kUntickedColour);
  if (QAction* item = m_menus.viewSel[std::size_t(view)]) item->setChecked(ticked);
  if (QAction* print = m_menus.print[std::size_t(view)]) print->setVisible(ticked);
}

void LogViewController::onViewToggled(int view, bool ticked) {
  setViewBoxFace(view, ticked);
  // During start-up just the faces follow the boxes: nothing is written back to the settings and
  // no log is reloaded.
  if (m_startingUp) return;
  for (int i = 0; i < 3; ++i) core::writeSetting(core::viewSettingName(i), core::flagText(viewTicked(i)));
  if (!logOpen()) return;
  // Taken before the reload, since showRows() puts the frames back to their initial rows. A pair
  // with an end below 1 is not restored.
  const RowSpan kept = m_windowMode->keptSelection();
  arrangePanels();
  reload();
  if (kept.first >= 1 && kept.last >= 1) m_windowMode->restoreSelection(kept.first, kept.last);
}

void LogViewController::resetZoomButtons() {
  m_graph->saveButton()->hide();
  m_graph->zoomButton()->hide();
  m_graph->zoomButton()->setText(QStringLiteral("Zoom IN"));
}

// Shows a log the session has already read: nothing is read here, and showLoad() goes by the
// session's last outcome. While m_loading is set, redrawMapRange() notes its rows without drawing
// them.
void LogViewController::openLog() {
  m_loading = true;
  resetZoomButtons();
  m_windowMode->setOn(false);
  arrangePanels();
  showLoad();
  m_loading = false;
}

void LogViewController::reload() { m_session.reload(); }

LogViewController::ListPlace LogViewController::listPlace() const {
  return {m_list->selectedRow(), m_list->verticalScrollBar()->value(), m_list->horizontalScrollBar()->value()};
}

// The row is selected first because making it current can scroll the list; the scroll bars set
// afterwards then win. A row beyond the present count is skipped, and Qt keeps the bar values
// within their ranges.
void LogViewController::restoreListPlace(const ListPlace& place) {
  if (place.row >= 0 && place.row < m_list->model()->rowCount())
    m_list->selectionModel()->setCurrentIndex(m_list->model()->index(place.row, 0),
                                              QItemSelectionModel::ClearAndSelect);
  m_list->verticalScrollBar()->setValue(place.top);
  m_list->horizontalScrollBar()->setValue(place.left);
}

void LogViewController::closeLog() {
  resetZoomButtons();
  // The views are hidden before their rows go, so they are not seen empty.
  hideViews();
  m_left->hide();
  releaseRows();
}

void LogViewController::hideViews() {
  for (QWidget* w : {static_cast<QWidget*>(m_map), static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_header),
                     static_cast<QWidget*>(m_graph)})
    w->hide();
}

void LogViewController::showArrangedViews() {
  m_map->setVisible(m_arranged.mapShown);
  m_list->setVisible(m_arranged.listShown);
  m_header->setVisible(m_arranged.listHeaderShown);
  m_graph->setVisible(m_arranged.graphShown);
}

// The full arrangement, for a new log or a changed choice of views: besides placing the panels it
// asks for a stop, removes the current point and scrolls the graph back to its start. A mere
// resize must not do that and calls placePanels() alone.
void LogViewController::arrangePanels() {
  platform::BusyPointer busy;
  hideViews();
  m_left->hidePanels();
  emit stopRequested();

  placePanels();
  m_map->setCurrentPoint(std::nullopt);
  m_graph->scrollBar()->setValue(0);
  showArrangedViews();
  m_left->show();
}

// Works out the places in twips from the ticked boxes and sets them in pixels. The result stays in
// m_arranged, from which showArrangedViews() and placeLeftColumn() read later. A view that is not
// shown keeps its old geometry.
void LogViewController::placePanels() {
  const QSizeF area = panelAreaTwips(*m_surface);
  const PanelArrangement a = arrangePanelsIn(area, viewTicked(0), viewTicked(1), viewTicked(2), m_header->font());
  m_arranged = a;
  if (a.mapShown) m_map->setGeometry(pixelRect(a.map));
  if (a.listShown) {
    m_header->setGeometry(pixelRect(a.header));
    m_list->setGeometry(pixelRect(a.list));
  }
  if (a.graphShown) {
    m_graph->setGeometry(pixelRect(a.graph));
    m_graph->layoutChildren();
  }
  m_left->setGeometry(0, core::twipsToPx(kLeftColumnTop), core::twipsToPx(kLeftColumnWidth),
                      core::twipsToPx(leftColumnHeight(area.height())));
}

bool LogViewController::eventFilter(QObject* watched, QEvent* event) {
  // The panels follow the window: a new client size places them again, keeping what they show.
  if (watched == m_surface && event->type() == QEvent::Resize && m_left->isVisible()) {
    placePanels();
    // Has to follow placePanels(), whose new layout, map height and graph top it reads.
    placeLeftColumn();
  }
  // The base filter returns false, so the surface still gets its resize event.
  return QObject::eventFilter(watched, event);
}

// Brings the panels in line with the session's last load. A file that was read gets start and end
// markers, its warnings and the logLoaded signal; dropped rows are shown without these. With no
// file, just the left column is placed.
void LogViewController::showLoad() {
  switch (m_session.lastOutcome()) {
    case session::LoadOutcome::NoFile: placeLeftColumn(); return;
    case session::LoadOutcome::Read:
      showRows(m_session.store(), true);
      emit logLoaded(m_session.path());
      return;
    case session::LoadOutcome::RowsDropped: showRows(m_session.store(), false); return;
    case session::LoadOutcome::Kept:
      // The previous rows and drawings stay: better than showing this file under the last layout.
      showArrangedViews();
      placeLeftColumn();
      return;
  }
}

// Gives the list, the map and the graph empty inputs, so they hold no rows of the old log during a
// reload or after closing. The list model may keep its pointer to the limit stretches, because
// without rows it has no cells to report.
void LogViewController::releaseRows() {
  const logdata::LogStore none;
  m_list->setStore(none);
  m_map->setTrack(none);
  m_graph->surface()->setInputs(GraphInputs{});
  m_graphTimes.reset();
}

void LogViewController::showRows(const logdata::LogStore& store, bool noticed) {
  hideViews();
  // The readout is taken away before the legend changes, so no values of the old rows stay on the
  // new labels.
  m_left->setReadout({}, {});
  const logdata::ColumnTable& table = m_session.columns();
  const int rows = store.rowCount();
  // Remembered so that onRowsReplaced() can tell an added column from a changed cell.
  m_shownColumns = store.layout().columnCount;
  m_list->setStore(store);
  m_analysis.reset(store, table);
  // The model keeps a pointer into m_analysis, or null when there are no stretches. It must
  // therefore be set again after each new search, even though the address is the same: a log
  // without stretches would otherwise leave it null for the next one.
  m_list->listModel()->setExceedances(&m_analysis.exceedances());
  m_header->setText(table.listHeader());

  // Map frame and track, graph scale, scroll bar, pointer and frames, then the curves.
  applyTrackColouring();
  m_map->setTrack(store);
  // No real range equals this pair, so the next followZoom() draws the map even if its rows are
  // those drawn for the previous log.
  m_mapRows = {-1, -1};
  GraphSurface* surface = m_graph->surface();
  surface->setInputs(graphInputsFor(store, table, graphRange(), m_session.options().graphScale, core::storedDrawNeg(),
                                    m_analysis.exceedances()));
  // Must come before applyGraphStyle(), which makes the times only when they are absent and would
  // otherwise put the old log's times under the new curves.
  m_graphTimes.reset();
  applyGraphStyle();
  m_graph->setRowRange(rows);
  surface->setPointerRow(0);
  m_windowMode->placeFrames(initialFrames(rows));

  // Start and end markers: none for a log without a fix.
  const bool hasFix = noticed && m_session.hasFix();
  if (hasFix) {
    const MapMarkers markers = mapMarkers(store, 0, rows - 1);
    m_map->placeStartEnd(markers.start, markers.end);
  }
  m_map->setStartEndShown(hasFix);

  showArrangedViews();
  // The legend is set before the column is placed, as the info panel's height depends on the
  // number of labels.
  m_left->setLegend(graphLegend(table));
  placeLeftColumn();
  if (noticed)
    emit loadNoticed(logdata::warningSummary(m_session.lastRead()), warningDetails(m_session.lastRead()));
  else
    emit loadNoticed({}, {});
  emit analysisInputsChanged();
}

void LogViewController::replaceRows(const logdata::LogStore& store, int changedRow) {
  m_session.replaceRows(store, changedRow);
}

void LogViewController::onRowsReplaced(int changedRow) {
  const logdata::LogStore& store = m_session.store();
  // Compared before the count is overwritten. Going from 12 to 13 columns widens all the rows, so
  // the list repaints them all; with the count unchanged, changedRow alone is enough.
  const bool widthChanged = store.layout().columnCount != m_shownColumns;
  m_shownColumns = store.layout().columnCount;
  m_list->listModel()->replaceStore(store, changedRow, widthChanged);
  m_header->setText(m_session.columns().listHeader());
  m_analysis.reset(store, m_session.columns());
  m_list->listModel()->setExceedances(&m_analysis.exceedances());
  m_graphTimes.reset();
  applyGraphStyle();
  emit analysisInputsChanged();
}

GraphRange LogViewController::graphRange() const {
  const session::RowSpan zoom = m_session.zoomRange();
  return GraphRange{m_session.rowCount(), m_session.zoomed(), zoom.first, zoom.last};
}

// Row times are made when a time axis is first wanted, then kept until the rows change. Switching
// the axis off passes null but leaves them in place, so switching it on again costs no new
// calculation.
void LogViewController::applyGraphStyle() {
  const session::GraphStyle style = m_session.graphStyle();
  if (style.timeAxis != session::TimeAxis::None && !m_graphTimes && m_session.rowCount() > 0)
    m_graphTimes = rowSecondsOf(m_analysis.times(m_session.store()));
  m_graph->surface()->setStyle(style, style.timeAxis == session::TimeAxis::None ? nullptr : m_graphTimes);
}

// The graph and the button follow at once, the map later: the zero timer fires when control is
// back in the event loop. Three range changes in a row thus update the graph three times but call
// followZoom() once.
void LogViewController::onRangeChanged() {
  m_graph->surface()->setRange(graphRange());
  m_graph->zoomButton()->setText(m_session.zoomed() ? QStringLiteral("Zoom OUT") : QStringLiteral("Zoom IN"));
  if (m_zoomFollowPending) return;
  m_zoomFollowPending = true;
  QTimer::singleShot(0, this, &LogViewController::followZoom);
}

void LogViewController::followZoom() {
  m_zoomFollowPending = false;
  // The log may have been closed between the timer's start and this call.
  if (!logOpen() || m_session.rowCount() == 0) return;
  // Without a zoom the whole log counts as the range: 1000 rows give 0 to 999.
  const RowSpan rows = m_session.zoomed() ? m_session.zoomRange() : RowSpan{0, m_session.rowCount() - 1};
  // Zoom IN's own reload has drawn the map over these rows already.
  if (rows == m_mapRows) return;
  redrawMapRange(rows.first, rows.last);
  emit analysisInputsChanged();
}

void LogViewController::refreshLimits() {
  const logdata::ColumnTable& table = m_session.columns();
  m_analysis.refreshLimits(m_session.store(), table);
  m_list->listModel()->setExceedances(&m_analysis.exceedances());
  GraphSurface* surface = m_graph->surface();
  // Works on a copy of the present inputs and changes the bands alone, so the curves, scale and
  // range go back as they were.
  GraphInputs inputs = surface->inputs();
  inputs.bands = graphBands(m_analysis.exceedances(), table);
  surface->setInputs(std::move(inputs));
  emit analysisInputsChanged();
}

// Needs the panels placed and the legend set, since it reads their heights. Widget sizes are
// pixels and are turned into twips for the calculation. The views:: prefix picks the free
// function, which this member's name would otherwise hide.
void LogViewController::placeLeftColumn() {
  LeftColumnInput in;
  in.layout = m_arranged.layout;
  in.panelHeight = core::pixelsToTwips(m_left->height());
  in.infoHeight = m_left->infoHeightTwips();
  in.buttonsHeight = m_left->buttonsHeightTwips();
  in.windowHeight = m_left->windowHeightTwips();
  in.mapHeight = core::pixelsToTwips(m_map->height());
  in.graphTop = core::pixelsToTwips(m_graph->y());
  m_left->place(views::placeLeftColumn(in));
}

void LogViewController::redrawMapRange(int from, int to) {
  // Noted even when nothing is drawn below, so followZoom() takes this range as dealt with while
  // the map is unticked or a log is loading.
  m_mapRows = {from, to};
  if (m_loading || !viewTicked(0)) return;
  m_map->drawRange(from, to);
  const MapMarkers markers = mapMarkers(m_map->track(), from, to);
  m_map->placeStartEnd(markers.start, markers.end);
}

void LogViewController::onMapClicked(const GeoPoint& position, const QPoint& globalPos) {
  // A zero in either coordinate is taken as no position, and no menu opens.
  if (position.lon == 0 || position.lat == 0 || !m_menus.ocult || !m_menus.pintaPunt) return;
  // The link is built by the map-link command from this spot: latitude, then longitude.
  m_menus.pintaPunt->setData(QStringList{core::shortestDecimal(position.lat), core::shortestDecimal(position.lon)});
  // The menu hangs to the left of the pointer: its right edge is at the click.
  m_menus.ocult->popup(globalPos - QPoint(m_menus.ocult->sizeHint().width(), 0));
}

// The session holds the choice of colouring, the map needs a column number. The number depends on
// the column table, so showRows() calls this again for each log, before the track is set.
void LogViewController::applyTrackColouring() {
  m_map->setColourColumn(analysis::trackColourColumn(m_session.columns(), m_session.trackColouring()));
}

// Moves the graph's pointer and the map's point together, so both mark the same row.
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
  // Qt paints a child widget's own Window colour only with this set; without it the new background
  // would not show.
  m_surface->setAutoFillBackground(true);
  m_header->setColours(c.background, c.foreground);
  m_left->setColours(c.background, c.foreground, c.graphBackground);
  m_map->setColours(c.mapBackground, c.mapForeground);
  m_map->applyTileSettings();
  m_list->setColours(c.listBackground, c.listForeground);
  m_graph->setColours(c.graphBackground, c.graphForeground, c.pointer);
}

}  // namespace views
