/*
 * Keeps the drawn curves in a retained image and lays child widgets over it for the pointer line,
 * the window shading and the two frames, so moving those leaves the curves alone. Setters of
 * curves, range, style or colours mark the image stale and ask for a repaint, and the next paint
 * or image() call rebuilds it. Mouse and wheel events are converted to rows of the current range
 * and emitted as signals. Their handlers never change the range, so a pan or zoom shows only once
 * setRange() or setInputs() brings the new rows.
 */
#include "graph_surface.h"

#include "core/control_names.h"
#include "graph_overlays.h"
#include "screen_image.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace views {

namespace {

// A flat overlay that lets the mouse through to the surface below.
class Overlay : public QWidget {
 public:
  Overlay(const QString& name, QWidget* parent, bool shaded) : QWidget(parent), m_shaded(shaded) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void setColour(const QColor& colour) {
    m_colour = colour;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (m_shaded)
      paintWindowShading(p, rect(), m_colour);
    else
      paintPointerLine(p, rect(), m_colour);
  }

 private:
  bool m_shaded;
  QColor m_colour{0, 255, 0};
};

// The header holds the overlays as plain QWidget pointers because Overlay is local here. The cast
// is unchecked and holds only for m_pointer and m_shading, which the constructor fills with
// Overlays.
Overlay* overlay(QWidget* w) { return static_cast<Overlay*>(w); }

}  // namespace

WindowFrame::WindowFrame(int index, QWidget* surface) : QWidget(surface), m_index(index) {
  setObjectName(core::indexedName("MarcFinestra", index));
  setCursor(Qt::SizeHorCursor);
  hide();
}

void WindowFrame::setColour(const QColor& colour) {
  m_colour = colour;
  update();
}

void WindowFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintWindowFrame(p, rect(), m_colour);
}

// Any button drags, as on the gyro panel.
void WindowFrame::mousePressEvent(QMouseEvent*) { emit pressed(m_index); }

// The event's position is relative to the frame, which moves during the drag, so it is mapped to
// the surface: 3 pixels into a frame standing at 200 gives 203.
void WindowFrame::mouseMoveEvent(QMouseEvent* event) { emit moved(m_index, mapToParent(event->position()).x()); }

void WindowFrame::mouseReleaseEvent(QMouseEvent*) { emit released(m_index); }

GraphSurface::GraphSurface(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Tapete"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Siblings stack in creation order: shading lowest, then the pointer line, then the frames on
  // top.
  for (int i = 0; i < 2; ++i) {
    m_shading[std::size_t(i)] = new Overlay(core::indexedName("Finestra", i), this, true);
    m_shading[std::size_t(i)]->hide();
  }
  m_pointer = new Overlay(QStringLiteral("Linia"), this, false);
  for (int i = 0; i < 2; ++i) m_frameWidgets[std::size_t(i)] = new WindowFrame(i, this);
  // Must follow the creation of the overlays and frames, since it dereferences them all.
  setColours(m_background, m_foreground, QColor(0, 255, 0));
  // Moves without a button feed the readout under the pointer.
  setMouseTracking(true);
}

void GraphSurface::setInputs(GraphInputs inputs) {
  m_inputs = std::move(inputs);
  m_stale = true;
  placeOverlays();
  update();
}

void GraphSurface::setRange(const GraphRange& range) {
  m_inputs.range = range;
  m_stale = true;
  placeOverlays();
  update();
}

// The overlays stay where they are: their places depend on size, range, pointer row and frames,
// not on the style.
void GraphSurface::setStyle(const session::GraphStyle& style, std::shared_ptr<const RowSeconds> times) {
  m_inputs.style = style;
  m_inputs.times = std::move(times);
  m_stale = true;
  update();
}

void GraphSurface::chooseScaleChannel(int channel) {
  m_chosenChannel = channel;
  update();
}

int GraphSurface::scaleChannel() const {
  const int n = int(m_inputs.channels.size());
  // An index left over from a longer channel list counts as no choice: channel 5 chosen with 3
  // channels present falls back to the hovered one, which is checked in the same way.
  if (m_chosenChannel >= 0 && m_chosenChannel < n) return m_chosenChannel;
  return m_hoverChannel < n ? m_hoverChannel : -1;
}

bool GraphSurface::scaleShown() const {
  return m_inputs.style.mode == session::GraphMode::Overlaid && m_inputs.style.timeAxis != session::TimeAxis::None;
}

int GraphSurface::channelNearest(double row, double y) const {
  // Values exist per whole row, so the fractional row is rounded: 12.6 reads row 13. Channels
  // without a value there are skipped, and on equal distances the earlier channel wins.
  const int r = int(std::lround(row));
  const GraphLayout layout = graphLayout(plotRect(), m_inputs, fontMetrics().height());
  int nearest = -1;
  double best = 0;
  for (std::size_t c = 0; c < m_inputs.channels.size(); ++c) {
    const GraphChannel& channel = m_inputs.channels[c];
    if (r < 0 || r >= channel.values.size()) continue;
    const float value = channel.values.at(r);
    if (std::isnan(value)) continue;
    const double distance = std::abs(graphYForValue(layout.strips[c], channel, m_inputs.graphicType, value) - y);
    if (nearest < 0 || distance < best) {
      nearest = int(c);
      best = distance;
    }
  }
  return nearest;
}

QRectF GraphSurface::plotRect() const { return QRectF(0, 0, width(), height()); }

void GraphSurface::paintGraph(QPainter& painter, const QRectF& target) const {
  // Works on a copy so that the surface's own colours replace those that came with the inputs; the
  // channels' values are shared, not duplicated.
  GraphInputs inputs = m_inputs;
  inputs.background = m_background;
  inputs.foreground = m_foreground;
  drawGraph(painter, target, inputs);
}

void GraphSurface::renderImage() {
  m_image = newScreenImage(*this);
  m_image.fill(m_background);
  QPainter painter(&m_image);
  paintGraph(painter, plotRect());
  m_stale = false;
}

QImage GraphSurface::image() {
  // The size is compared in device pixels, so a changed screen scale also rebuilds the image.
  if (m_stale || m_image.size() != devicePixelSize(*this)) renderImage();
  return m_image;
}

void GraphSurface::paintEvent(QPaintEvent* event) {
  paintScreenImage(*this, *event, image(), m_foreground);
  const int channel = scaleShown() ? scaleChannel() : -1;
  if (channel < 0) return;
  // The scale follows the pointer: drawn over the retained curves, never into them.
  QPainter painter(this);
  const GraphLayout layout = graphLayout(plotRect(), m_inputs, fontMetrics().height());
  drawValueScale(painter, layout.curves, m_inputs.channels[std::size_t(channel)], m_inputs.graphicType, m_background,
                 ScaleParts::BothEdges);
}

void GraphSurface::resizeEvent(QResizeEvent*) {
  m_stale = true;
  placeOverlays();
}

double GraphSurface::xForRow(double row) const { return graphXForRow(plotRect(), m_inputs.range, row); }

double GraphSurface::rowAtX(double x) const { return rowForGraphX(plotRect(), m_inputs.range, x); }

void GraphSurface::setPointerRow(double row) {
  m_pointerRow = row;
  placeOverlays();
}

void GraphSurface::setFrames(const FramePositions& frames) {
  m_frames = frames;
  placeOverlays();
}

void GraphSurface::setWindowShown(bool shown) {
  for (QWidget* w : m_shading) w->setVisible(shown);
  for (QWidget* w : m_frameWidgets) w->setVisible(shown);
}

// isHidden() reports the state set by setWindowShown() even while the surface itself is not on
// screen, when isVisible() would be false.
bool GraphSurface::windowShown() const { return !m_frameWidgets[0]->isHidden(); }

void GraphSurface::placeOverlays() {
  const GraphOverlayRects r = graphOverlayRects(size(), m_inputs.range, m_pointerRow, m_frames);
  m_pointer->setGeometry(r.pointer);
  for (std::size_t i = 0; i < 2; ++i) {
    m_shading[i]->setGeometry(r.shading[i]);
    m_frameWidgets[i]->setGeometry(r.frames[i]);
  }
}

void GraphSurface::setColours(const QColor& background, const QColor& foreground, const QColor& pointer) {
  m_background = background;
  m_foreground = foreground;
  for (QWidget* w : m_shading) overlay(w)->setColour(foreground);
  for (WindowFrame* f : m_frameWidgets) f->setColour(foreground);
  overlay(m_pointer)->setColour(pointer);
  m_stale = true;
  update();
}

namespace {

// How far the pointer moves before a press becomes a drag.
constexpr double kDragPixels = 4;

}  // namespace

void GraphSurface::mousePressEvent(QMouseEvent* event) {
  const Qt::MouseButton button = event->button();
  // Any press selects the row under it at once, as always; a left or middle press that then moves
  // a few pixels pans the zoom too, leaving that row current.
  emit pressedAtRow(rowAtX(event->position().x()), button);
  if (button != Qt::LeftButton && button != Qt::MiddleButton) return;
  m_pressButton = button;
  m_pressPosition = event->position();
  // The pan is measured against this copy, because the range in m_inputs may change with each
  // panRequested during the drag.
  m_pressRange = m_inputs.range;
  m_dragging = false;
}

void GraphSurface::mouseMoveEvent(QMouseEvent* event) {
  const double x = event->position().x();
  // Checking the held buttons as well keeps a missed release from turning later plain moves into a
  // drag.
  if (m_pressButton != Qt::NoButton && (event->buttons() & m_pressButton)) {
    // Moving 3 pixels both ways is still a click; 4 in either direction starts the drag, which
    // then lasts until the release even if the pointer comes back.
    if (!m_dragging && std::abs(x - m_pressPosition.x()) < kDragPixels &&
        std::abs(event->position().y() - m_pressPosition.y()) < kDragPixels)
      return;
    m_dragging = true;
    // The rows under the pointer stay under it: the range shown at the press, moved by the drag.
    const QRectF plot = plotRect();
    // With rows 100..199 on a plot 100 pixels wide, dragging from x 50 to 30 gives 150 - 130 = 20,
    // so rows 120..219 are requested.
    const double shift = rowForGraphX(plot, m_pressRange, m_pressPosition.x()) - rowForGraphX(plot, m_pressRange, x);
    const double first = rowForGraphX(plot, m_pressRange, plot.left()) + shift;
    const double last = rowForGraphX(plot, m_pressRange, plot.left() + plot.width() - 1) + shift;
    emit panRequested(first, last);
    return;
  }
  emit hoveredAtRow(rowAtX(x));
  if (scaleShown()) {
    const int nearest = channelNearest(rowAtX(x), event->position().y());
    if (nearest != m_hoverChannel) {
      m_hoverChannel = nearest;
      update();
    }
  }
}

void GraphSurface::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing another button during a drag does not end it.
  if (event->button() != m_pressButton) return;
  m_pressButton = Qt::NoButton;
  m_dragging = false;
}

void GraphSurface::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt delivers a double-click in place of the second press, so the press handling is run here
  // too.
  mousePressEvent(event);
  if (event->button() == Qt::LeftButton) emit wholeRangeRequested();
}

void GraphSurface::wheelEvent(QWheelEvent* event) {
  // Qt reports 120 units for a standard wheel notch; finer wheels give fractions, such as 60 for
  // half a step.
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0 || m_inputs.range.rowCount < 2) {
    event->ignore();
    return;
  }
  emit wheelTurned(rowAtX(event->position().x()), steps);
  event->accept();
}

void GraphSurface::leaveEvent(QEvent*) {
  if (m_hoverChannel >= 0) {
    m_hoverChannel = -1;
    update();
  }
  emit hoverLeft();
}

}  // namespace views
