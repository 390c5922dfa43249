#include "pixel_canvas.h"

#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace views {

namespace {

// About 64 MB of canvas: a page at printer resolution is drawn coarser, not refused.
constexpr double kMaxCanvasPixels = 16.0 * 1024 * 1024;

// Cuts the segment to the rectangle (Liang-Barsky); false when nothing of it is inside.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  double t0 = 0, t1 = 1;
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const QPointF start = a;
  if (t1 < 1) b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
  if (t0 > 0) a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
  return true;
}

}  // namespace

PixelCanvas::PixelCanvas(const QPainter& painter, const QRectF& target) {
  const QRectF device = painter.deviceTransform().mapRect(target);
  const QRect aligned = device.toAlignedRect();
  double factor = 1;
  const double pixels = double(aligned.width()) * double(aligned.height());
  if (pixels > kMaxCanvasPixels) factor = std::sqrt(kMaxCanvasPixels / pixels);
  m_width = std::max(1, int(std::ceil(aligned.width() * factor)));
  m_height = std::max(1, int(std::ceil(aligned.height() * factor)));
  m_columns.assign(std::size_t(m_width) * std::size_t(m_height), 0);
  m_deviceRect = QRectF(aligned.topLeft(), QSizeF(m_width / factor, m_height / factor));
  m_plot = QRectF((device.left() - aligned.left()) * factor, (device.top() - aligned.top()) * factor,
                  device.width() * factor, device.height() * factor);
}

PixelCanvas::Ink PixelCanvas::ink(const QColor& colour) {
  const QRgb premultiplied = qPremultiply(colour.rgba());
  for (std::size_t i = 1; i < m_palette.size(); ++i)
    if (m_palette[i] == premultiplied) return Ink(i);
  if (m_palette.size() > 255) return Ink(255);
  m_palette.push_back(premultiplied);
  return Ink(m_palette.size() - 1);
}

template <bool kShared>
void PixelCanvas::drawLine(QPointF from, QPointF to, Ink colour) {
  // Segments reaching out of the canvas are cut to it, with a pixel of slack so that the pixels
  // at its edges stay as they would be uncut. Most segments lie inside: no division for them.
  if (!std::isfinite(from.x() + from.y() + to.x() + to.y())) return;
  const double right = m_width + 1.0, bottom = m_height + 1.0;
  const auto within = [right, bottom](const QPointF& p) {
    return p.x() >= -1.0 && p.x() <= right && p.y() >= -1.0 && p.y() <= bottom;
  };
  if (!(within(from) && within(to)) && !clipSegment(from, to, QRectF(-1, -1, m_width + 2, m_height + 2))) return;
  const int x0 = pixelOf(from.x());
  const int y0 = pixelOf(from.y());
  const int x1 = pixelOf(to.x());
  const int y1 = pixelOf(to.y());
  // Locals, not members, in the loops: byte stores may alias anything, so members would be
  // reloaded at every pixel.
  Ink* const pixels = m_columns.data();
  const unsigned width = unsigned(m_width);
  const unsigned height = unsigned(m_height);
  auto store = [pixels, colour](std::size_t at) {
    if constexpr (kShared) {
      // Several threads may light the same pixel with the same ink: relaxed atomic stores (plain
      // stores on the machine) make that well defined.
      std::atomic_ref<Ink>(pixels[at]).store(colour, std::memory_order_relaxed);
    } else {
      pixels[at] = colour;
    }
  };
  if (x0 == x1) {
    // Vertical runs are most of a decimated curve: a fill down one column.
    if (unsigned(x0) >= width) return;
    const int top = std::max(std::min(y0, y1), 0);
    const int lowest = std::min(std::max(y0, y1), int(height) - 1);
    const std::size_t column = std::size_t(x0) * height;
    if constexpr (kShared) {
      for (int y = top; y <= lowest; ++y) store(column + unsigned(y));
    } else if (top <= lowest) {
      std::fill(pixels + column + top, pixels + column + lowest + 1, colour);
    }
    return;
  }
  // Steps along the longer axis; the other coordinate in 32.32 fixed point, starting at the
  // middle of its pixel. One floating division per segment: its rounding error over a canvas'
  // width stays far below half a pixel, so the last step lands in the end pixel.
  const int dx = x1 - x0;
  const int dy = y1 - y0;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  constexpr std::int64_t kOne = std::int64_t(1) << 32;
  const double perStep = double(kOne) / steps;
  if (std::abs(dx) >= std::abs(dy)) {
    const int sx = dx > 0 ? 1 : -1;
    const auto increment = static_cast<std::int64_t>(dy * perStep);
    std::int64_t y = std::int64_t(y0) * kOne + kOne / 2;
    for (int i = 0, x = x0; i <= steps; ++i, x += sx, y += increment) {
      const int row = int(y >> 32);
      if (unsigned(x) < width && unsigned(row) < height) store(std::size_t(x) * height + unsigned(row));
    }
  } else {
    const int sy = dy > 0 ? 1 : -1;
    const auto increment = static_cast<std::int64_t>(dx * perStep);
    std::int64_t x = std::int64_t(x0) * kOne + kOne / 2;
    for (int i = 0, y = y0; i <= steps; ++i, y += sy, x += increment) {
      const int column = int(x >> 32);
      if (unsigned(column) < width && unsigned(y) < height) store(std::size_t(column) * height + unsigned(y));
    }
  }
}

void PixelCanvas::line(QPointF from, QPointF to, Ink ink) { drawLine<false>(from, to, ink); }

void PixelCanvas::sharedLine(QPointF from, QPointF to, Ink ink) { drawLine<true>(from, to, ink); }

void PixelCanvas::dottedRow(double x0, double x1, double y, Ink colour) {
  const int row = pixelOf(std::clamp(y, -1.0, double(m_height)));
  const int first = std::max(pixelOf(std::clamp(std::min(x0, x1), -1.0, double(m_width))), 0);
  const int last = std::min(pixelOf(std::clamp(std::max(x0, x1), -1.0, double(m_width))), m_width - 1);
  for (int x = first; x <= last; x += 3) plotPixel(x, row, colour);
}

void PixelCanvas::dashColumns(int on, int off) {
  const int period = on + off;
  if (on <= 0 || off <= 0) return;
  const std::size_t height = std::size_t(m_height);
  for (int x = 0; x < m_width; ++x)
    if (x % period >= on) std::fill_n(m_columns.begin() + std::ptrdiff_t(std::size_t(x) * height), height, Ink(0));
}

PixelCanvas PixelCanvas::blankCopy() const {
  PixelCanvas copy;
  copy.m_columns.assign(m_columns.size(), 0);
  copy.m_palette = m_palette;
  copy.m_width = m_width;
  copy.m_height = m_height;
  copy.m_deviceRect = m_deviceRect;
  copy.m_plot = m_plot;
  return copy;
}

void PixelCanvas::sharedMerge(const PixelCanvas& other) {
  if (other.m_columns.size() != m_columns.size()) return;
  Ink* const pixels = m_columns.data();
  const Ink* const source = other.m_columns.data();
  const std::size_t size = m_columns.size();
  // A track leaves most of the canvas blank: eight pixels tested at once. Only lit pixels are
  // stored, so threads merging at the same time never undo each other's pixels.
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, source + i, sizeof word);
    if (word == 0) continue;
    for (std::size_t j = i; j < i + 8; ++j)
      if (source[j]) std::atomic_ref<Ink>(pixels[j]).store(source[j], std::memory_order_relaxed);
  }
  for (; i < size; ++i)
    if (source[i]) std::atomic_ref<Ink>(pixels[i]).store(source[i], std::memory_order_relaxed);
}

void PixelCanvas::paintOnto(QPainter& painter) const {
  QImage image(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // Column order to the image's row order, a band of rows at a time so the columns' cache lines
  // are reused while they are hot; a column's stretch of the band that is blank throughout
  // (most of a map or a graph) is passed over in one test.
  constexpr int kBand = 16;
  const std::size_t height = std::size_t(m_height);
  const Ink* const columns = m_columns.data();
  uchar* const bits = image.bits();
  const std::size_t stride = std::size_t(image.bytesPerLine());
  for (int top = 0; top < m_height; top += kBand) {
    const int rows = std::min(kBand, m_height - top);
    for (int x = 0; x < m_width; ++x) {
      const Ink* source = columns + std::size_t(x) * height + std::size_t(top);
      if (rows == kBand) {
        std::uint64_t half[2];
        std::memcpy(half, source, sizeof half);
        if ((half[0] | half[1]) == 0) continue;
      }
      for (int i = 0; i < rows; ++i)
        if (source[i]) reinterpret_cast<QRgb*>(bits + std::size_t(top + i) * stride)[x] = m_palette[source[i]];
    }
  }
  painter.save();
  // Device pixels as user space, so the canvas lands pixel on pixel.
  painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(m_deviceRect, image);
  painter.restore();
}

}  // namespace views
