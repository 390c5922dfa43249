// The views of the session's log: they show its rows after each open and reload, and arrange the panels.
#pragma once

#include "graph_menus.h"
#include "graph_renderer.h"
#include "log_analysis.h"
#include "logdata/log_loader.h"
#include "logdata/log_store.h"
#include "map_play_menus.h"
#include "panel_colours.h"
#include "view_menus.h"
#include "panel_layout.h"
#include "session/row_span.h"

#include <QObject>
#include <optional>

namespace session {
class FlightComparison;
class LogSession;
}  // namespace session

namespace views {

class GraphPanel;
class GraphSurface;
class LeftColumn;
class ListHeaderLabel;
class LogList;
class MapPanel;
class PointerReadout;
class WindowMode;
struct GeoPoint;

class LogViewController : public QObject {
  Q_OBJECT
 public:
  // Creates the panels inside `surface` (hidden until a log is open); they show the log of `session`.
  LogViewController(QWidget* surface, const ViewMenus& menus, session::LogSession& session);
  ~LogViewController() override;

  MapPanel* map() const { return m_map; }
  LogList* list() const { return m_list; }
  ListHeaderLabel* listHeader() const { return m_header; }
  GraphPanel* graph() const { return m_graph; }
  GraphSurface* graphSurface() const;
  LeftColumn* leftColumn() const { return m_left; }
  session::LogSession& session() const { return m_session; }
  // The second log compared with the session's, when the window has one (open or not).
  session::FlightComparison* comparison() const { return m_comparison; }
  void setComparison(session::FlightComparison* comparison) { m_comparison = comparison; }
  WindowMode* windowMode() const { return m_windowMode; }
  PointerReadout* pointerReadout() const { return m_pointerReadout; }
  // While the window starts up (or a batch run ticks its views), ticking a view box stores
  // nothing and loads nothing.
  void setStartingUp(bool startingUp) { m_startingUp = startingUp; }
  bool startingUp() const { return m_startingUp; }
  // The arrangement of the ticked views (1..7) the panels were last laid out in; 0 before any.
  std::int16_t layout() const { return m_arranged.layout; }
  // The graph panel is part of that arrangement (its view box was ticked then).
  bool graphArranged() const { return m_arranged.graphShown; }
  const ViewMenus& menus() const { return m_menus; }
  const MapPlayMenus& mapPlayMenus() const { return m_mapPlayMenus; }
  const GraphMenus& graphMenus() const { return m_graphMenus; }

  // The rows of the open log as the last load left them; none while the named log has no file
  // (the views then still show the previous log, but no command may take its rows).
  const logdata::LogStore& store() const;
  QString logName() const;
  bool logOpen() const;
  // The view box i (0 map, 1 list, 2 graph) is ticked.
  bool viewTicked(int i) const;

  // The session opened or closed its log: the common start (zoom buttons reset), then the open
  // case (window mode off, panels arranged, the rows shown) or the close case (panels hidden,
  // rows let go).
  void resetZoomButtons();
  void openLog();
  void closeLog();

  // Reads the open log again and brings every view up to date. A missing file changes nothing;
  // a file that cannot be read or holds no header is refused with a message naming it, and the
  // views keep what they showed. The rows are rebuilt from memory while the file is unchanged;
  // when its changed file is refused, the log stays open without rows.
  void reload();
  // Where the user is in the list: the selected row (-1 when none) and the scroll position.
  struct ListPlace {
    int row = -1;
    int top = 0;
    int left = 0;
  };
  ListPlace listPlace() const;
  // Puts the list back where the user was after the views were rebuilt (a change of settings
  // must not move the user away from the row): the row selected again when the log still has it.
  void restoreListPlace(const ListPlace& place);
  // A note changed the open log in place: its rows become `store` (the same rows, row
  // `changedRow` new, perhaps one more column); the list and its header show it at once, the
  // drawings stay.
  void replaceRows(const logdata::LogStore& store, int changedRow);
  // Sizes and shows the panels of the ticked views; asks playback to stop first.
  void arrangePanels();
  // Draws only the track of rows from..to; nothing while loading or with the map box unticked.
  void redrawMapRange(int from, int to);
  void applyColours(const PanelColours& colours);
  const PanelColours& colours() const { return m_colours; }

  // Row times and limit stretches of the open log.
  LogAnalysis& analysis() { return m_analysis; }
  // The stored channel limits changed: stretches found again, graph marks and list cells redrawn.
  void refreshLimits();
  // Places the left column's panels again (a panel changed its height).
  void placeLeftColumn();
  // The shown panels and the left column sized to the window's client area.
  void placePanels();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // The rows or the range the analysis covers may have changed: a load, a changed row, frames
  // moved, window mode switched, limits changed.
  void analysisInputsChanged();

  // Playback must stop: the panels are about to be laid out again.
  void stopRequested();
  // A load finished: what it noticed about the file's lines (the first warning, and all of them
  // one per line); both empty when nothing.
  void loadNoticed(const QString& summary, const QString& details);
  // A load of the log at `path` succeeded and the views show it.
  void logLoaded(const QString& path);

 private:
  void onViewToggled(int view, bool ticked);
  void onMapClicked(const GeoPoint& position, const QPoint& globalPos);
  void onCurrentRow(int row);
  // The map's track in the colours of the session's choice.
  void applyTrackColouring();
  void onRowsReplaced(int changedRow);
  // The session's zoom range changed: the graph spans it at once, the map and the analysis follow
  // once the events of a turning wheel are served.
  void onRangeChanged();
  void followZoom();
  GraphRange graphRange() const;
  // The session's graph style onto the graph, with the rows' times when it has a time axis.
  void applyGraphStyle();
  // Brings the views to what the session's last open or reload did with the file.
  void showLoad();
  void hideViews();
  // Every view lets the rows go (before the same log is loaded again).
  void releaseRows();
  // Brings every view up to the rows of `store` under the column table; `noticed`: tell what
  // the read noticed (nothing for a log shown without rows).
  void showRows(const logdata::LogStore& store, bool noticed);
  void showArrangedViews();
  void setViewBoxFace(int view, bool ticked);

  bool m_startingUp = false;
  bool m_loading = false;  // an open is under way: the map draws once, at its end
  PanelArrangement m_arranged{.layout = 0};
  ViewMenus m_menus;
  MapPlayMenus m_mapPlayMenus;
  GraphMenus m_graphMenus;
  session::LogSession& m_session;
  session::FlightComparison* m_comparison = nullptr;
  QWidget* m_surface = nullptr;
  MapPanel* m_map = nullptr;
  LogList* m_list = nullptr;
  ListHeaderLabel* m_header = nullptr;
  GraphPanel* m_graph = nullptr;
  LeftColumn* m_left = nullptr;
  WindowMode* m_windowMode = nullptr;
  PointerReadout* m_pointerReadout = nullptr;
  LogAnalysis m_analysis;
  int m_shownColumns = 0;                          // the columns of the rows the list shows
  std::shared_ptr<const RowSeconds> m_graphTimes;  // made when the time axis first needs them
  session::RowSpan m_mapRows{-1, -1};              // the rows the map last drew
  bool m_zoomFollowPending = false;
  PanelColours m_colours;
};

}  // namespace views
