// What lies over the graph's curves: the pointer line, window mode's two frames and the shading
// outside them; where they go and how they look, for the widget and for pictures without one.
#pragma once

#include "graph_renderer.h"
#include "window_frames.h"

#include <QColor>
#include <QRect>
#include <array>

class QPainter;

namespace views {

struct GraphOverlayRects {
  QRect pointer;                 // `Linia`
  std::array<QRect, 2> shading;  // `Finestra`(0) left of the window, (1) right of it
  std::array<QRect, 2> frames;   // `MarcFinestra`(0), (1)
};

// The overlays on a surface of that size, in its pixels.
GraphOverlayRects graphOverlayRects(const QSize& surface, const GraphRange& range, double pointerRow,
                                    const FramePositions& frames);

// Each overlay's face, drawn over `rect` of the painter.
void paintPointerLine(QPainter& painter, const QRect& rect, const QColor& colour);
void paintWindowShading(QPainter& painter, const QRect& rect, const QColor& colour);
void paintWindowFrame(QPainter& painter, const QRect& rect, const QColor& colour);

}  // namespace views
