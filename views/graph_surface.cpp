#include "graph_surface.h"

#include "core/control_names.h"
#include "graph_overlays.h"
#include "screen_image.h"

#include <QMouseEvent>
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
    if (m_shaded) paintWindowShading(p, rect(), m_colour);
    else paintPointerLine(p, rect(), m_colour);
  }

 private:
  bool m_shaded;
  QColor m_colour{0, 255, 0};
};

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
void WindowFrame::mousePressEvent(QMouseEvent*) {
  emit pressed(m_index);
}

void WindowFrame::mouseMoveEvent(QMouseEvent* event) {
  emit moved(m_index, mapToParent(event->position()).x());
}

void WindowFrame::mouseReleaseEvent(QMouseEvent*) {
  emit released(m_index);
}

GraphSurface::GraphSurface(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Tapete"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  for (int i = 0; i < 2; ++i) {
    m_shading[std::size_t(i)] = new Overlay(core::indexedName("Finestra", i), this, true);
    m_shading[std::size_t(i)]->hide();
  }
  m_pointer = new Overlay(QStringLiteral("Linia"), this, false);
  for (int i = 0; i < 2; ++i) m_frameWidgets[std::size_t(i)] = new WindowFrame(i, this);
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

QRectF GraphSurface::plotRect() const { return QRectF(0, 0, width(), height()); }

void GraphSurface::paintGraph(QPainter& painter, const QRectF& target) const {
  GraphInputs inputs = m_inputs;
  inputs.background = m_background;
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
  if (m_stale || m_image.size() != devicePixelSize(*this)) renderImage();
  return m_image;
}

void GraphSurface::paintEvent(QPaintEvent* event) { paintScreenImage(*this, *event, image(), m_foreground); }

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

void GraphSurface::mousePressEvent(QMouseEvent* event) {
  emit pressedAtRow(rowAtX(event->position().x()), event->button());
}

void GraphSurface::mouseMoveEvent(QMouseEvent* event) { emit hoveredAtRow(rowAtX(event->position().x())); }

void GraphSurface::leaveEvent(QEvent*) { emit hoverLeft(); }

}  // namespace views
