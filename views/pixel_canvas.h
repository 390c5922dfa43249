// A scratch image at the target's device resolution for fast aliased lines with exact pixel rules.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

class QPainter;

namespace views {

// The pixel a coordinate falls in: floor, for coordinates kept within the canvas' safe range.
inline int pixelOf(double coordinate) {
  const int truncated = static_cast<int>(coordinate);
  return coordinate < truncated ? truncated - 1 : truncated;
}

// Lines are rasterised here rather than by the paint engine: a million segments would cost the
// engine far too long, and its sub-pixel snapping would make equal curves differ by a pixel.
// A segment lights the pixels of a DDA line between the pixels its ends fall in (both ends
// included), so two polylines whose ends share pixels light the same pixels. Pixels are kept
// column by column, one byte each (an ink number): the long vertical runs of decimated curves
// are plain memory fills, and a screen-sized canvas stays in the processor's cache.
class PixelCanvas {
  PixelCanvas() = default;

 public:
  // A transparent canvas over the target as the painter's device sees it (no rotation); very
  // large targets (printers) get a coarser canvas, stretched over the target when painted.
  PixelCanvas(const QPainter& painter, const QRectF& target);

  // The target in canvas coordinates: where the drawing's coordinates live.
  QRectF plot() const { return m_plot; }
  // The canvas' size in its pixels.
  int width() const { return m_width; }
  int height() const { return m_height; }

  using Ink = std::uint8_t;
  // The ink of a colour for the calls below (up to 255 colours per canvas; later ones reuse the last).
  Ink ink(const QColor& colour);

  void line(QPointF from, QPointF to, Ink ink);
  // The same, callable from several threads at once as long as they all draw with one ink.
  void sharedLine(QPointF from, QPointF to, Ink ink);
  // Lights one pixel (canvas pixel coordinates), from several threads at once as sharedLine;
  // the same as a line whose ends both fall in that pixel.
  void sharedPixel(int x, int y, Ink ink) {
    if (unsigned(x) < unsigned(m_width) && unsigned(y) < unsigned(m_height))
      std::atomic_ref<Ink>(m_columns[std::size_t(x) * std::size_t(m_height) + std::size_t(y)])
          .store(ink, std::memory_order_relaxed);
  }
  // Every third pixel of the row from x0 to x1 (canvas coordinates): a dotted line.
  void dottedRow(double x0, double x1, double y, Ink ink);

  // Clears every column but the first `on` of each `on + off`: what is drawn becomes dashed
  // across the canvas (a curve over time reads as a dashed line).
  void dashColumns(int on, int off);

  // A blank canvas of the same size over the same target: one thread's share of a drawing,
  // drawn apart and brought back with sharedMerge.
  PixelCanvas blankCopy() const;
  // Lights the pixels that `other` (a blankCopy) lit, in their ink; from several threads at once
  // as sharedLine.
  void sharedMerge(const PixelCanvas& other);

  // Paints the lit pixels over the target, keeping the painter's state.
  void paintOnto(QPainter& painter) const;

 private:
  template <bool kShared>
  void drawLine(QPointF from, QPointF to, Ink ink);
  void plotPixel(int x, int y, Ink ink) {
    if (unsigned(x) < unsigned(m_width) && unsigned(y) < unsigned(m_height))
      m_columns[std::size_t(x) * std::size_t(m_height) + std::size_t(y)] = ink;
  }

  std::vector<Ink> m_columns;      // column x holds rows 0..height-1; ink 0 is transparent
  std::vector<QRgb> m_palette{0};  // premultiplied colour of each ink
  int m_width = 0;
  int m_height = 0;
  QRectF m_deviceRect;  // the device pixels the canvas covers
  QRectF m_plot;
};

}  // namespace views
