#include "graph_overlays.h"

#include "core/twips.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace views {

namespace {

constexpr double kFrameTwips = 75;

// Widget coordinates are ints; far-off rows (outside a zoom) are kept just outside the surface.
int clampX(double x, int width) { return int(std::lround(std::clamp(x, -10.0, double(width) + 10.0))); }

}  // namespace

GraphOverlayRects graphOverlayRects(const QSize& surface, const GraphRange& range, double pointerRow,
                                    const FramePositions& frames) {
  const int w = surface.width();
  const int h = surface.height();
  const QRectF plot(0, 0, w, h);
  auto xFor = [&](double row) { return clampX(graphXForRow(plot, range, row), w); };
  GraphOverlayRects r;
  r.pointer = QRect(xFor(pointerRow), 0, 2, h);
  const int frameWidth = std::max(core::twipsToPx(kFrameTwips), 3);
  const int left = xFor(frames.left);
  const int right = xFor(frames.right);
  const int first = xFor(0);
  const int last = xFor(range.rowCount - 1) + 1;
  r.shading[0] = QRect(first, 0, std::max(left - first, 0), h);
  r.shading[1] = QRect(right, 0, std::max(last - right, 0), h);
  r.frames[0] = QRect(left, 0, frameWidth, h);
  r.frames[1] = QRect(right, 0, frameWidth, h);
  return r;
}

void paintPointerLine(QPainter& painter, const QRect& rect, const QColor& colour) { painter.fillRect(rect, colour); }

void paintWindowShading(QPainter& painter, const QRect& rect, const QColor& colour) {
  // Rows outside the window are veiled, not hidden: the curves stay readable below.
  QColor veil = colour;
  veil.setAlpha(40);
  painter.fillRect(rect, veil);
  QColor hatch = colour;
  hatch.setAlpha(55);
  painter.fillRect(rect, QBrush(hatch, Qt::BDiagPattern));
  painter.setPen(colour);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void paintWindowFrame(QPainter& painter, const QRect& rect, const QColor& colour) {
  painter.fillRect(rect, colour);
  // A grip in the middle tells the bar can be dragged.
  painter.setPen(colour.darker(220));
  const int mid = rect.top() + rect.height() / 2;
  for (int dy = -8; dy <= 8; dy += 4) painter.drawLine(rect.left() + 1, mid + dy, rect.right() - 1, mid + dy);
}

}  // namespace views
