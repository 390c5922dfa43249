/*
 * Joins the log file commands to what triggers them, with the session and the views wired
 * independently: if either pointer is null, its part is left out. The handlers read the row, the
 * name and the frames at the moment of the click.
 */
#include "app/log_file_wiring.h"

#include "files/filtered_log.h"
#include "files/point_notes.h"
#include "views/current_point.h"
#include "views/face_button.h"
#include "views/graph_panel.h"
#include "views/log_list.h"
#include "views/log_view_controller.h"
#include "views/window_mode.h"

namespace app {

namespace {

// Looked up afresh for each double-click; without a current point, playback counts as stopped.
bool playbackRunning(views::LogViewController& views) {
  views::CurrentPoint* point = views.findChild<views::CurrentPoint*>();
  return point && point->playback().isRunning();
}

}  // namespace

void installLogFileCommands(const LogFileWiring& wiring) {
  if (wiring.session) files::installLogFileMenu(wiring.menu, *wiring.session);
  views::LogViewController* v = wiring.views;
  if (!v) return;
  QObject::connect(v->list(), &QAbstractItemView::doubleClicked, v,
                   [v] { files::noteForRow(v->session(), v->list()->selectedRow(), playbackRunning(*v)); });
  QObject::connect(v->graph()->saveButton(), &QAbstractButton::clicked, v,
                   [v] { files::saveFilteredLog(v->logName(), v->store(), v->windowMode()->frames()); });
}

}  // namespace app
