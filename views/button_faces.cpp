/*
 * Draws the button icons as vector strokes on a transparent 40 by 40 pixmap. One helper prepares
 * the pixmap, painter and pen and turns the result into an icon; the public functions pass it a
 * lambda with the strokes, in coordinates of that 40-unit square. The graph face and both
 * window-mode faces share one curve.
 */
#include "button_faces.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace views {

namespace {

constexpr int kSize = 40;  // drawn large, shown scaled down: crisp at any device ratio

// The painter lives for this one call, so draw may change its pen and brush freely. It is ended
// before the pixmap goes into the icon.
template <typename Draw>
QIcon face(const QColor& colour, Draw draw) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  draw(p);
  p.end();
  return QIcon(pixmap);
}

// Two joined pieces from (4, 30) through (20, 22) to (36, 10), with a margin at the sides for the
// width of the pen.
QPainterPath curve() {
  QPainterPath path(QPointF(4, 30));
  path.cubicTo(QPointF(10, 6), QPointF(16, 8), QPointF(20, 22));
  path.cubicTo(QPointF(24, 34), QPointF(30, 30), QPointF(36, 10));
  return path;
}

}  // namespace

QIcon viewFace(int view, const QColor& colour) {
  switch (view) {
    case 0:
      return face(colour, [&](QPainter& p) {
        QPainterPath track(QPointF(7, 32));
        track.cubicTo(QPointF(2, 16), QPointF(18, 4), QPointF(22, 18));
        track.cubicTo(QPointF(25, 28), QPointF(34, 22), QPointF(33, 8));
        p.drawPath(track);
        // Set only after the track is drawn, since a brush would fill the open path as well; the
        // two end points are meant to be solid.
        p.setBrush(colour);
        p.drawEllipse(QPointF(7, 32), 3.5, 3.5);
        p.drawEllipse(QPointF(33, 8), 3.5, 3.5);
      });
    case 1:
      return face(colour, [&](QPainter& p) {
        for (int y = 8; y <= 32; y += 8) {
          p.drawLine(QPointF(5, y), QPointF(10, y));
          p.drawLine(QPointF(14, y), QPointF(35, y));
        }
      });
    // Any number other than 0 and 1 gets the graph face, so there is an icon for every value.
    default:
      return face(colour, [&](QPainter& p) {
        p.drawPath(curve());
        QColor second = colour;
        second.setAlpha(140);
        p.setPen(QPen(second, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPolyline(QPolygonF({QPointF(4, 20), QPointF(12, 24), QPointF(20, 14), QPointF(28, 18), QPointF(36, 26)}));
      });
  }
}

QIcon windowModeFace(int mode, const QColor& colour) {
  return face(colour, [&](QPainter& p) {
    if (mode == 1) {
      // The veils cover x 1 to 11 and 29 to 39, ending where the frame lines stand. The curve
      // comes last and lies over both, with a thinner pen than in the normal face.
      QColor veil = colour;
      veil.setAlpha(60);
      p.fillRect(QRectF(1, 3, 10, 34), veil);
      p.fillRect(QRectF(29, 3, 10, 34), veil);
      p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(QPointF(11, 2), QPointF(11, 38));
      p.drawLine(QPointF(29, 2), QPointF(29, 38));
      p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    p.drawPath(curve());
  });
}

QIcon saveFace(const QColor& colour) {
  return face(colour, [&](QPainter& p) {
    QPainterPath sheet(QPointF(9, 4));
    sheet.lineTo(25, 4);
    sheet.lineTo(32, 11);
    sheet.lineTo(32, 36);
    sheet.lineTo(9, 36);
    // Draws the left edge from (9, 36) back up to (9, 4) with a proper join at the corner.
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.drawLine(QPointF(20.5, 12), QPointF(20.5, 28));
    p.drawPolyline(QPolygonF({QPointF(14.5, 22), QPointF(20.5, 28), QPointF(26.5, 22)}));
  });
}

}  // namespace views
