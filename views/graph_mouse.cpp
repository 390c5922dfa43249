/*
 * Turns the graph surface's mouse signals into zoom changes on the session, and presses on the
 * legend labels into the surface's choice of scale channel. No range is kept here: each wheel step
 * or pan starts from what the session holds then, and the new range goes back to the session.
 */
#include "graph_mouse.h"

#include "graph_surface.h"
#include "graph_zoom.h"
#include "left_column.h"
#include "log_view_controller.h"
#include "session/log_session.h"

#include <QLabel>
#include <QMouseEvent>

namespace views {

namespace {

constexpr int kLegendLabels = 25;

session::RowSpan shownRows(const session::LogSession& log) {
  return log.zoomed() ? log.zoomRange() : session::RowSpan{0, log.rowCount()};
}

// An empty range stands for the whole log. The session is called only when its zoom would really
// change, so a wheel step or drag that ends on the same rows causes no further work.
void zoomSessionTo(session::LogSession& log, const std::optional<session::RowSpan>& rows) {
  if (!rows) {
    if (log.zoomed()) log.zoomOut();
    return;
  }
  if (!log.zoomed() || log.zoomRange() != *rows) log.zoomTo(*rows);
}

}  // namespace

GraphMouse::GraphMouse(LogViewController& views) : QObject(&views), m_views(views) {
  GraphSurface* surface = m_views.graphSurface();
  connect(surface, &GraphSurface::wheelTurned, this, &GraphMouse::onWheel);
  connect(surface, &GraphSurface::panRequested, this, &GraphMouse::onPan);
  connect(surface, &GraphSurface::wholeRangeRequested, this, &GraphMouse::showWholeLog);
  for (int k = 0; k < kLegendLabels; ++k)
    if (QLabel* label = m_views.leftColumn()->legendLabel(k)) label->installEventFilter(this);
}

void GraphMouse::onWheel(double row, double steps) {
  session::LogSession& log = m_views.session();
  // With fewer than two rows there is no span to narrow.
  if (!log.isOpen() || log.rowCount() < 2) return;
  zoomSessionTo(log, wheelZoomRange(shownRows(log), log.rowCount(), row, steps));
}

void GraphMouse::onPan(double first, double last) {
  session::LogSession& log = m_views.session();
  // The whole log has nowhere to move to.
  if (!log.zoomed()) return;
  zoomSessionTo(log, pannedZoomRange(first, last, log.rowCount()));
}

void GraphMouse::showWholeLog() {
  session::LogSession& log = m_views.session();
  if (log.zoomed()) log.zoomOut();
}

bool GraphMouse::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return false;
  for (int k = 0; k < kLegendLabels; ++k) {
    if (watched != m_views.leftColumn()->legendLabel(k)) continue;
    // The same label again lets the scale follow the pointer once more.
    GraphSurface* surface = m_views.graphSurface();
    // With channel 3 chosen, pressing label 4 passes 4; pressing it again passes -1.
    surface->chooseScaleChannel(surface->scaleChannel() == k ? -1 : k);
    // The press is only observed: returning false lets the label still receive it.
    return false;
  }
  return false;
}

}  // namespace views
