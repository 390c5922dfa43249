// Switches a painter from its user space to the device's own pixels for pixel-exact drawing.
#pragma once

#include <QPainter>
#include <QRectF>

namespace views {

// Returns the target in device pixels and leaves the painter drawing in device pixels, so the
// columns and pixels the drawing reasons about are the ones lit. Transforms that rotate are not
// supported (screen images and printers only scale and move).
inline QRectF switchToDevicePixels(QPainter& painter, const QRectF& target) {
  const QRectF device = painter.deviceTransform().mapRect(target);
  painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
  return device;
}

}  // namespace views
