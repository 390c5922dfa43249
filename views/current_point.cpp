/*
 * Keeps one current row in step across the list, the graph's scroll bar, the session and playback.
 * Clicks, scrolling and playback all end in selecting a row in the list; the list's selection
 * signal then sets the session's row, which other views follow. A flag marks the moves that
 * playback makes, so that they are not fed back to it as if the user had made them. The play speed
 * and the clock text beside the buttons are handled here too.
 */
#include "current_point.h"

#include "core/setting_names.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "views/map_play_menus.h"
#include "session/log_session.h"
#include "views/face_button.h"
#include "views/graph_panel.h"
#include "views/graph_surface.h"
#include "views/gyro_panel.h"
#include "views/left_column.h"
#include "views/log_list.h"
#include "views/log_view_controller.h"
#include "views/map_panel.h"
#include "views/playback_faces.h"

#include <QItemSelectionModel>
#include <QScrollBar>

namespace views {

// Playback reaches the views only through these hooks, which read the session at each call and so
// see the frames, zoom and row count of the moment. They capture this, and the object holds the
// playback itself. It has to be created before the connections and the speed setup below, which
// use it.
CurrentPoint::CurrentPoint(LogViewController& views, GyroPanel& gyro) : QObject(&views), m_views(views), m_gyro(gyro) {
  Playback::Hooks hooks;
  hooks.windowMode = [this] { return playbackWindowMode(); };
  hooks.leftFrame = [this] { return m_views.session().frames().left; };
  hooks.rightFrame = [this] { return m_views.session().frames().right; };
  hooks.setCurrentPoint = [this](int row) { setCurrentPoint(row); };
  hooks.timeline = [this] { return timeline(); };
  hooks.rowCount = [this] { return m_views.session().rowCount(); };
  // No value means the view is not zoomed, which keeps that case apart from a zoom range that
  // happens to cover everything.
  hooks.zoomRange = [this]() -> std::optional<session::RowSpan> {
    const session::LogSession& s = m_views.session();
    if (!s.zoomed()) return std::nullopt;
    return s.zoomRange();
  };
  hooks.showFaces = [this](PlaybackState state) {
    LeftColumn* column = m_views.leftColumn();
    showPlaybackFaces({column->playbackButton(0), column->playbackButton(1), column->playbackButton(2)}, state);
  };
  hooks.gapSkipped = [this](double seconds) { emit gapSkipped(seconds); };
  m_playback = std::make_unique<Playback>(makePlaybackClock(&views), hooks);
  m_playback->idle();

  LogList* list = m_views.list();
  connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { onListSelection(); });
  connect(m_views.graph()->scrollBar(), &QScrollBar::valueChanged, this, &CurrentPoint::onScroll);
  connect(m_views.graphSurface(), &GraphSurface::pressedAtRow, this,
          [this](double row, Qt::MouseButton) { onGraphPressed(row); });
  // A click on the track is ignored during playback, as a press on the graph is.
  connect(m_views.map(), &MapPanel::trackClicked, this, [this](int row) {
    if (!m_playback->isRunning()) selectRow(row);
  });
  for (int i = 0; i < 3; ++i)
    connect(m_views.leftColumn()->playbackButton(i), &QAbstractButton::clicked, this,
            [this, i] { m_playback->command(i); });
  connect(&m_views, &LogViewController::stopRequested, this, [this] { m_playback->stop(); });
  connect(&m_views.session(), &session::LogSession::currentRowChanged, this, [this] { showPlayClock(); });
  connect(&m_views, &LogViewController::logLoaded, this, [this] { showPlayClock(); });
  connect(&m_views.session(), &session::LogSession::closed, this, [this] { showPlayClock(); });

  const MapPlayMenus& menus = m_views.mapPlayMenus();
  const int stored = int(core::readSettingNumber(core::setting::PlaySpeed));
  // A stored number counts only if it is one of the offered speeds; anything else leaves 0, with
  // which no play clock is shown.
  int speed = 0;
  for (int s : kPlaySpeeds)
    if (s == stored) speed = s;
  m_playback->setSpeed(speed);
  for (std::size_t i = 0; i < menus.speeds.size(); ++i) {
    QAction* item = menus.speeds[i];
    // A menu entry may be absent. Its place in the list still counts, because index i also picks
    // the speed.
    if (!item) continue;
    item->setChecked(kPlaySpeeds[i] == speed);
    connect(item, &QAction::triggered, this, [this, i] { choosePlaySpeed(kPlaySpeeds[i]); });
  }
}

const analysis::PlaybackTimeline* CurrentPoint::timeline() { return &m_views.analysis().timeline(m_views.store()); }

// Every entry is set again, so the check mark leaves the old speed. setChecked does not emit
// triggered, so this does not call itself.
void CurrentPoint::choosePlaySpeed(int speed) {
  core::writeSetting(core::setting::PlaySpeed, QString::number(speed));
  m_playback->setSpeed(speed);
  const MapPlayMenus& menus = m_views.mapPlayMenus();
  for (std::size_t i = 0; i < menus.speeds.size(); ++i)
    if (menus.speeds[i]) menus.speeds[i]->setChecked(kPlaySpeeds[i] == speed);
  showPlayClock();
}

void CurrentPoint::showPlayClock() {
  LeftColumn* column = m_views.leftColumn();
  // Read before the text changes, as it is compared afterwards to see whether the column needs a
  // new layout.
  const double shownBefore = column->buttonsHeightTwips();
  QString text;
  // At speed 0 or with no log open the text stays empty, and the timeline is not asked for.
  if (m_playback->speed() > 0 && m_views.logOpen()) {
    const analysis::PlaybackTimeline& clock = *timeline();
    // Elapsed time counts from the first row that has a time, which need not be row 0. If that row
    // is at 12.0 s and the current one at 75.5 s, 63.5 s is shown; if either time is missing, 0.
    const std::optional<int> first = clock.firstTimedRow(0, m_views.session().rowCount() - 1);
    const std::optional<double> start = first ? clock.timeFrom(*first) : std::nullopt;
    const std::optional<double> now = clock.timeFrom(m_views.session().currentRow());
    const double elapsed = start && now ? *now - *start : 0.0;
    text = analysis::clockSpanText(elapsed) + QStringLiteral("   x%1").arg(m_playback->speed());
  }
  column->setPlayClock(text);
  // The buttons' panel changed its height: the column is laid out again around it.
  if (column->buttonsHeightTwips() != shownBefore && m_views.logOpen()) m_views.placeLeftColumn();
}

CurrentPoint::~CurrentPoint() = default;

// A row outside the list is ignored. Otherwise the change of selection leads to onListSelection,
// which does the rest; selecting the row that is already selected emits nothing, and that is what
// ends the circle between list and scroll bar.
void CurrentPoint::selectRow(int row) {
  LogList* list = m_views.list();
  const QModelIndex index = list->model()->index(row, 0);
  if (!index.isValid()) return;
  list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void CurrentPoint::onListSelection() {
  const int k = m_views.list()->selectedRow();
  if (k < 0) return;  // the selection was cleared (a new log): no row to follow
  // Pointer line and map marker follow the notifier.
  m_views.session().setCurrentRow(k);
  // While playback moves the row it already knows where it is, and setCurrentPoint sets the scroll
  // bar itself, so neither is written here. After a user's selection both have to catch up.
  if (!m_syncing) {
    m_playback->setRow(k);
    m_views.graph()->scrollBar()->setValue(k);
  }
  // The gyro picture is drawn anew for the row just set, and only while its panel is not hidden.
  if (!m_gyro.isHidden()) m_gyro.drawGyro(kGyroFrom, kGyroFrom, kGyroTo);
}

void CurrentPoint::onScroll(int value) {
  if (m_syncing) return;
  selectRow(value);
}

// The flag has to cover the scroll bar's change as well as the selection: without it onScroll
// would select a row again in the middle of a playback step. The selection handler still runs and
// passes the row to the session.
void CurrentPoint::setCurrentPoint(int index) {
  m_syncing = true;
  selectRow(index);
  // Playback moves the row on its own: keep it in sight in the list.
  const QModelIndex shown = m_views.list()->model()->index(index, 0);
  if (shown.isValid()) m_views.list()->scrollTo(shown);
  m_views.graph()->scrollBar()->setValue(m_playback->row());
  m_syncing = false;
}

bool CurrentPoint::windowModeShown() const { return m_views.session().windowModeOn(); }

// Narrower than windowModeShown: playback keeps to the window only when the graph is arranged as
// well.
bool CurrentPoint::playbackWindowMode() const { return windowModeShown() && m_views.graphArranged(); }

void CurrentPoint::onGraphPressed(double row) {
  if (m_playback->isRunning()) return;
  // The press comes as a fractional row. One that does not fit a 32-bit integer is dropped.
  const std::optional<std::int32_t> r = core::toInt32(row);
  if (!r) return;
  if (windowModeShown()) {
    const FramePositions frames = m_views.session().frames();
    // Compared with the fractional row and strictly: with frames at 100 and 900 a press at 100.2
    // is taken and one at exactly 100 is not.
    if (!(frames.left < row && row < frames.right)) return;
  }
  selectRow(*r);
}

// The returned object belongs to views, its QObject parent, so the caller must not delete it.
CurrentPoint* installCurrentPoint(LogViewController& views, GyroPanel& gyro, const GyroMenu& gyroMenu) {
  auto* point = new CurrentPoint(views, gyro);
  installGyroCommands(gyroMenu, gyro, [&views] { return views.logOpen(); });
  // Closing a log leaves playback idle: timer off, no face engaged. Opening ends in Stop through
  // the arrangement, which runs before this handler.
  QObject::connect(&views.session(), &session::LogSession::closed, point, [point] {
    // The row goes back to 0 as well, since the closed log's row may not exist in the next one.
    point->playback().idle();
    point->playback().setRow(0);
  });
  return point;
}

}  // namespace views
