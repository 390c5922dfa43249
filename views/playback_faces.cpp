/*
 * Paints the playback buttons' pictures from plain shapes and puts them on the buttons. For each
 * button the state decides whether it is engaged, and that gives a picture name; only when the
 * name or the size has changed is an icon built, from pixmaps that the drawing function fills. All
 * measures are fractions of the key's side, so one drawing serves each size and pixel ratio.
 */
#include "playback_faces.h"

#include <QAbstractButton>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace views {

namespace {

QColor symbolLight(PlaybackButton button) {
  switch (button) {
    case PlaybackButton::Stop: return QColor(235, 64, 52);
    case PlaybackButton::Pause: return QColor(245, 176, 30);
    case PlaybackButton::Play: return QColor(46, 204, 96);
  }
  return Qt::white;
}

// The symbol in a unit box (0..1), centred optically: the play triangle sits a little right.
QPainterPath symbolPath(PlaybackButton button, const QRectF& box) {
  QPainterPath path;
  const double s = box.width();
  // Maps unit coordinates to the box; the width scales both axes, so the box is expected to be
  // square.
  auto at = [&](double x, double y) { return QPointF(box.left() + x * s, box.top() + y * s); };
  switch (button) {
    case PlaybackButton::Stop: path.addRoundedRect(QRectF(at(0.22, 0.22), at(0.78, 0.78)), 0.06 * s, 0.06 * s); break;
    case PlaybackButton::Pause:
      path.addRoundedRect(QRectF(at(0.22, 0.2), at(0.43, 0.8)), 0.05 * s, 0.05 * s);
      path.addRoundedRect(QRectF(at(0.57, 0.2), at(0.78, 0.8)), 0.05 * s, 0.05 * s);
      break;
    case PlaybackButton::Play:
      // The corners average x = 0.47 although their extent is centred on 0.56: the triangle's
      // weight lies at its left edge.
      path.moveTo(at(0.28, 0.18));
      path.lineTo(at(0.84, 0.5));
      path.lineTo(at(0.28, 0.82));
      path.closeSubpath();
      break;
  }
  return path;
}

}  // namespace

void drawPlaybackFace(QPainter& painter, const QRectF& rect, PlaybackButton button, bool engaged) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The key is the largest centred square: a 60 by 40 rectangle gives side 40, with 10 left free
  // at either end.
  const double side = std::min(rect.width(), rect.height());
  const QRectF key(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
  const double radius = side * 0.18;
  // The inset leaves room for the outer half of the outline. At side 16 it is 0.64, while half of
  // the 1 wide pen is 0.5.
  const QRectF body = key.adjusted(side * 0.04, side * 0.04, -side * 0.04, -side * 0.04);

  // Body: light from above when raised; darker and lit from below when pressed in.
  QLinearGradient fill(body.topLeft(), body.bottomLeft());
  if (engaged) {
    fill.setColorAt(0, QColor(38, 42, 48));
    fill.setColorAt(1, QColor(70, 76, 86));
  } else {
    fill.setColorAt(0, QColor(250, 251, 253));
    fill.setColorAt(1, QColor(200, 205, 212));
  }
  painter.setPen(QPen(engaged ? QColor(20, 22, 26) : QColor(128, 134, 142), std::max(1.0, side * 0.03)));
  painter.setBrush(fill);
  painter.drawRoundedRect(body, radius, radius);

  // Inner rim: a highlight along the top of a raised key, a shadow along the top of a pressed one.
  const QRectF rim = body.adjusted(side * 0.05, side * 0.05, -side * 0.05, -side * 0.05);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(engaged ? QColor(0, 0, 0, 90) : QColor(255, 255, 255, 200), std::max(1.0, side * 0.025)));
  painter.drawRoundedRect(rim, radius * 0.7, radius * 0.7);

  const QRectF symbolBox = body.adjusted(side * 0.12, side * 0.12, -side * 0.12, -side * 0.12);
  // A pressed key's symbol sinks by 1.5% of the side, so it seems to move with the key.
  const QPainterPath symbol = symbolPath(button, symbolBox.translated(0, engaged ? side * 0.015 : 0));
  if (engaged) {
    // A soft glow behind the lit symbol.
    QRadialGradient glow(body.center(), side * 0.45);
    QColor halo = symbolLight(button);
    halo.setAlpha(110);
    glow.setColorAt(0, halo);
    // The same colour at alpha 0, so the glow fades out without changing hue.
    halo.setAlpha(0);
    glow.setColorAt(1, halo);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    // Filling the rim's shape rather than a circle keeps the glow inside the key.
    painter.drawRoundedRect(rim, radius * 0.7, radius * 0.7);
    painter.setBrush(symbolLight(button));
    painter.setPen(QPen(symbolLight(button).lighter(130), std::max(1.0, side * 0.02)));
  } else {
    painter.setBrush(QColor(58, 64, 74));
    painter.setPen(Qt::NoPen);
  }
  painter.drawPath(symbol);
  painter.restore();
}

// Side 24 at ratio 2 allocates 48 by 48 pixels, while the painter still works in 0 to 24.
QPixmap playbackFacePixmap(PlaybackButton button, bool engaged, int side, qreal devicePixelRatio) {
  QPixmap pixmap(QSize(side, side) * devicePixelRatio);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  // A new pixmap's contents are undefined, and the corners outside the rounded key are not painted
  // over.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  drawPlaybackFace(painter, QRectF(0, 0, side, side), button, engaged);
  return pixmap;
}

QIcon playbackFaceIcon(PlaybackButton button, bool engaged, int side) {
  QIcon icon;
  for (qreal ratio : {1.0, 2.0}) {
    const QPixmap face = playbackFacePixmap(button, engaged, side, ratio);
    icon.addPixmap(face, QIcon::Normal);
    // The same picture for Active keeps the face unchanged while the mouse is over the button.
    icon.addPixmap(face, QIcon::Active);
  }
  return icon;
}

QString playbackFaceName(PlaybackButton button, bool engaged) {
  // Indexed by the value of PlaybackButton, so the order must follow that enum.
  static const char* const names[] = {"BotoStop", "BotoPause", "BotoPlay"};
  QString name = QLatin1String(names[static_cast<int>(button)]);
  if (engaged) name += QLatin1Char('E');
  return name;
}

// The buttons must stand in the order Stop, Pause, Play, as the index is cast to PlaybackButton.
// Null entries are skipped.
void showPlaybackFaces(const std::array<QAbstractButton*, 3>& buttons, PlaybackState state) {
  for (int i = 0; i < 3; ++i) {
    QAbstractButton* b = buttons[i];
    if (!b) continue;
    const auto which = static_cast<PlaybackButton>(i);
    const bool engaged = isEngaged(state, which);
    const QString name = playbackFaceName(which, engaged);
    // Leaves 6 pixels beside the shorter side but does not go below 16: a 40 by 30 button gets 24,
    // a 20 by 20 one gets 16.
    const int side = std::max(16, std::min(b->width(), b->height()) - 6);
    // Repeated calls for the same state cost no painting. The size is compared too, so a resized
    // button gets a sharp new icon instead of a scaled one.
    if (b->property("face").toString() == name && b->iconSize() == QSize(side, side)) continue;
    b->setIcon(playbackFaceIcon(which, engaged, side));
    b->setIconSize(QSize(side, side));
    b->setProperty("face", name);
  }
}

}  // namespace views
