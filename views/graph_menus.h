// The View menu's graph items: its channels overlaid or stacked, and its time axis; they set the
// session's graph style and keep it in the settings.
#pragma once

#include "session/graph_style.h"

#include <QAction>
#include <QMenu>
#include <array>

namespace session {
class LogSession;
}

namespace views {

struct GraphMenus {
  QMenu* mode = nullptr;               // `M_GraphMode`
  std::array<QAction*, 2> modes{};     // `M_GraphMode(i)`: overlaid, stacked
  QMenu* timeAxis = nullptr;           // `M_TimeAxis`
  std::array<QAction*, 3> timeAxes{};  // `M_TimeAxis(i)`: none, clock time, elapsed time
};

// The graph style the settings hold (overlaid, no time axis when they hold nothing).
session::GraphStyle storedGraphStyle();

// Adds the items at the end of the View menu (nothing without a menu), ticked as the stored
// settings say, and gives the session the stored style; choosing an item stores it and tells the
// session.
GraphMenus installGraphMenus(QMenu* view, session::LogSession& session);
// Their texts in the current language.
void setGraphMenuTexts(const GraphMenus& menus);
// The same for the items found by name under `root` (the main window, on a change of language).
void setGraphMenuTexts(const QObject& root);

}  // namespace views
