#include "graph_surface.h"

#include "core/control_names.h"
#include "core/twips.h"
#include "screen_image.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace views {

namespace {

constexpr double kFrameTwips = 75;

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
    if (!m_shaded) {
      p.fillRect(rect(), m_colour);
      return;
    }
    // Rows outside the window are veiled, not hidden: the curves stay readable below.
    QColor veil = m_colour;
    veil.setAlpha(40);
    p.fillRect(rect(), veil);
    QColor hatch = m_colour;
    hatch.setAlpha(55);
    p.fillRect(rect(), QBrush(hatch, Qt::BDiagPattern));
    p.setPen(m_colour);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  bool m_shaded;
  QColor m_colour{0, 255, 0};
};

Overlay* overlay(QWidget* w) { return static_cast<Overlay*>(w); }

// Widget coordinates are ints; far-off rows (outside a zoom) are kept just outside the surface.
int clampX(double x, int width) { return int(std::lround(std::clamp(x, -10.0, double(width) + 10.0))); }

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
  p.fillRect(rect(), m_colour);
  // A grip in the middle tells the bar can be dragged.
  p.setPen(m_colour.darker(220));
  const int mid = height() / 2;
  for (int dy = -8; dy <= 8; dy += 4) p.drawLine(1, mid + dy, width() - 2, mid + dy);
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
  const int w = width();
  const int h = height();
  m_pointer->setGeometry(clampX(xForRow(m_pointerRow), w), 0, 2, h);
  const int frameWidth = std::max(core::twipsToPx(kFrameTwips), 3);
  const int left = clampX(xForRow(m_frames.left), w);
  const int right = clampX(xForRow(m_frames.right), w);
  const int first = clampX(xForRow(0), w);
  const int last = clampX(xForRow(m_inputs.range.rowCount - 1), w) + 1;
  m_shading[0]->setGeometry(first, 0, std::max(left - first, 0), h);
  m_shading[1]->setGeometry(right, 0, std::max(last - right, 0), h);
  m_frameWidgets[0]->setGeometry(left, 0, frameWidth, h);
  m_frameWidgets[1]->setGeometry(right, 0, frameWidth, h);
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
