/*
 * Runs window mode: two draggable frames on the graph select a span of rows, which the map shows
 * and the zoom button enlarges. The mode, the frames and the zoom live in the log session; this
 * class changes them there and then brings graph, map, buttons and menu items into line. A drag
 * goes through onPressed, onMoved and onReleased in that order, with m_dragging set in between.
 * Only the drag flag is kept here.
 */
#include "window_mode.h"

#include "colour_number.h"
#include "face_button.h"
#include "graph_panel.h"
#include "graph_surface.h"
#include "left_column.h"
#include "log_view_controller.h"
#include "session/log_session.h"

namespace views {

namespace {

const QColor kOnColour = colourFromNumber(65280);
const QColor kOffColour = colourFromNumber(12632256);
const QString kZoomIn = QStringLiteral("Zoom IN");
const QString kZoomOut = QStringLiteral("Zoom OUT");

}  // namespace

// Being a child of the controller, the object is deleted with it. Button and menu item 0 switch to
// the normal graph, 1 to window mode; menu items may be null.
WindowMode::WindowMode(LogViewController& views) : QObject(&views), m_views(views) {
  GraphSurface* surface = m_views.graphSurface();
  for (int i = 0; i < 2; ++i) {
    WindowFrame* frame = surface->frame(i);
    connect(frame, &WindowFrame::pressed, this, &WindowMode::onPressed);
    connect(frame, &WindowFrame::moved, this, &WindowMode::onMoved);
    connect(frame, &WindowFrame::released, this, &WindowMode::onReleased);
    connect(m_views.leftColumn()->windowButton(i), &QAbstractButton::clicked, this, [this, i] { setOn(i == 1); });
    if (QAction* item = m_views.menus().win[std::size_t(i)])
      connect(item, &QAction::triggered, this, [this, i] { setOn(i == 1); });
  }
  connect(m_views.graph()->zoomButton(), &QAbstractButton::clicked, this, &WindowMode::toggleZoom);
  showButtons(false);
}

// Only shows the state. setChecked does not emit triggered, so the menu handlers are not run again
// from here.
void WindowMode::showButtons(bool on) {
  const ViewMenus& menus = m_views.menus();
  if (menus.win[0]) menus.win[0]->setChecked(!on);
  if (menus.win[1]) menus.win[1]->setChecked(on);
  m_views.leftColumn()->windowButton(1)->setBackColour(on ? kOnColour : kOffColour);
  m_views.leftColumn()->windowButton(0)->setBackColour(on ? kOffColour : kOnColour);
}

bool WindowMode::isOn() const { return m_views.session().windowModeOn(); }

FramePositions WindowMode::frames() const { return m_views.session().frames(); }

// The session's copy is the one read back by frames(), the surface's the one drawn; both must
// change together.
void WindowMode::placeFrames(FramePositions frames) {
  m_views.session().setFrames(frames);
  m_views.graphSurface()->setFrames(frames);
}

RowSpan WindowMode::selectionRows() const { return views::selectionRows(frames()); }

// Outside window mode the frames still have positions, but they select nothing, hence the default
// span.
RowSpan WindowMode::keptSelection() const { return isOn() ? selectionRows() : RowSpan{}; }

void WindowMode::setOn(bool on) {
  const session::LogSession& log = m_views.session();
  // Zoom is left first, while the mode is still on, so that the normal graph never starts on a
  // zoomed range.
  if (!on && log.zoomed()) toggleZoom();
  showButtons(on);
  m_views.session().setWindowMode(on);
  m_views.graphSurface()->setWindowShown(on);
  emit m_views.analysisInputsChanged();
  if (on) {
    if (m_views.viewTicked(0)) {
      const RowSpan rows = selectionRows();
      m_views.redrawMapRange(rows.first, rows.last);
    }
    return;
  }
  // Row 0 is data: the whole track starts there.
  if (m_views.viewTicked(0)) m_views.redrawMapRange(0, log.rowCount() - 1);
  m_views.graph()->saveButton()->hide();
  m_views.graph()->zoomButton()->hide();
}

// Sets the frames directly, without the check that a drag has to pass, so the caller must supply
// rows in order and within the log.
void WindowMode::restoreSelection(int start, int end) {
  placeFrames({double(start), double(end)});
  emit m_views.analysisInputsChanged();
  if (m_views.viewTicked(0)) m_views.redrawMapRange(start, end);
}

void WindowMode::onPressed(int frame) {
  m_views.graphSurface()->frame(frame)->setCursor(Qt::SplitHCursor);
  m_dragging = true;
}

void WindowMode::onMoved(int frame, double x) {
  if (!m_dragging) return;
  GraphSurface* surface = m_views.graphSurface();
  // The pointer's row on the graph's current scale, so the frame follows it also while zoomed.
  const double position = surface->rowAtX(x);
  FramePositions moved = frames();
  // A refused move leaves the frame at its last accepted place. With 1001 rows and the right frame
  // at 900, the left one may go to 899.5 but not to 900.
  if (!frameMoveAccepted(frame, position, moved, m_views.session().rowCount())) return;
  (frame == 0 ? moved.left : moved.right) = position;
  placeFrames(moved);
  // Sent for every accepted move, whereas the map is redrawn only once, on release.
  emit m_views.analysisInputsChanged();
}

void WindowMode::onReleased(int frame) {
  const RowSpan rows = selectionRows();
  m_views.redrawMapRange(rows.first, rows.last);
  m_views.graphSurface()->frame(frame)->setCursor(Qt::SizeHorCursor);
  m_dragging = false;
  m_views.graph()->saveButton()->show();
  m_views.graph()->zoomButton()->show();
}

// The session's state decides the direction. It has to change before reload, so that the views are
// filled for the new range.
void WindowMode::toggleZoom() {
  session::LogSession& log = m_views.session();
  FaceButton* zoom = m_views.graph()->zoomButton();
  if (!log.zoomed()) {
    zoom->setText(kZoomOut);
    log.zoomTo(zoomRows(frames()));
    m_views.graph()->saveButton()->hide();
  } else {
    zoom->setText(kZoomIn);
    log.zoomOut();
  }
  m_views.reload();
  // Asks the session again, as its state has changed since the first test: the map gets the zoomed
  // rows or the whole track.
  if (log.zoomed())
    m_views.redrawMapRange(log.zoomRange().first, log.zoomRange().last);
  else
    m_views.redrawMapRange(0, log.rowCount() - 1);
}

}  // namespace views
