/*
 * Makes a view's off-screen copy at device resolution and puts the exposed part of it on the
 * widget, with a faint edge on top.
 */
#include "screen_image.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace views {

QSize devicePixelSize(const QWidget& widget) { return (QSizeF(widget.size()) * widget.devicePixelRatioF()).toSize(); }

QImage newScreenImage(const QWidget& widget) {
  QImage image(devicePixelSize(widget), QImage::Format_RGB32);
  image.setDevicePixelRatio(widget.devicePixelRatioF());
  return image;
}

void paintScreenImage(QWidget& widget, const QPaintEvent& event, const QImage& image, const QColor& foreground) {
  QPainter painter(&widget);
  const qreal ratio = widget.devicePixelRatioF();
  // The target is in widget coordinates, the source in image pixels: at ratio 1.5, x 10 reads from
  // x 15.
  painter.drawImage(event.rect(), image,
                    QRectF(QPointF(event.rect().topLeft()) * ratio, QSizeF(event.rect().size()) * ratio));
  QColor edge = foreground;
  edge.setAlpha(70);
  painter.setPen(edge);
  painter.drawRect(widget.rect().adjusted(0, 0, -1, -1));
}

}  // namespace views
