/*
 * Paints the logo layer by layer, from the sky up to the lettering, so the order of the drawing
 * steps decides what covers what. The icon is not a second drawing: it renders the same logo at a
 * fitting density and crops a square around the jet. Both work in the logo's logical coordinates
 * and leave the pixel density to the painter.
 */
#include "logo_picture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace app {

namespace {

// A swept-wing jet seen from above, nose to the upper right.
QPainterPath jetSilhouette() {
  // The outline is centred near the origin with y growing downwards, so the caller can turn it
  // about its own middle. It runs from the nose down the right side and back up the left with the
  // x values mirrored; an edit on one side needs its twin on the other.
  QPainterPath p;
  p.moveTo(0, -60);  // nose
  p.cubicTo(8, -44, 10, -20, 10, -4);
  p.lineTo(70, 26);  // right wing
  p.lineTo(70, 38);
  p.lineTo(10, 26);
  p.lineTo(9, 44);
  p.lineTo(28, 58);  // right tailplane
  p.lineTo(28, 66);
  p.lineTo(4, 62);
  p.lineTo(0, 70);
  p.lineTo(-4, 62);
  p.lineTo(-28, 66);
  p.lineTo(-28, 58);
  p.lineTo(-9, 44);
  p.lineTo(-10, 26);
  p.lineTo(-70, 38);
  p.lineTo(-70, 26);
  p.lineTo(-10, -4);
  p.cubicTo(-10, -20, -8, -44, 0, -60);
  p.closeSubpath();
  return p;
}

}  // namespace

QPixmap logoPicture(qreal dpr) {
  // At a ratio of 2 the pixmap holds 1120 x 680 pixels, yet the painter still works in 560 x 340
  // units. The ratio has to be set before the painter is opened on the pixmap.
  QPixmap pix(QSize(kLogoWidth, kLogoHeight) * dpr);
  pix.setDevicePixelRatio(dpr);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);

  QLinearGradient sky(0, 0, 0, kLogoHeight);
  sky.setColorAt(0, QColor(8, 20, 38));
  sky.setColorAt(0.6, QColor(16, 44, 72));
  sky.setColorAt(1, QColor(30, 20, 16));
  p.fillRect(QRect(0, 0, kLogoWidth, kLogoHeight), sky);

  // A flown track with its start and end markers, as the map draws it.
  QPainterPath track;
  track.moveTo(70, 250);
  track.cubicTo(120, 120, 260, 90, 330, 150);
  track.cubicTo(400, 210, 500, 170, 480, 100);
  track.cubicTo(460, 40, 330, 50, 300, 110);
  track.cubicTo(270, 170, 150, 260, 110, 280);
  p.setPen(QPen(QColor(0, 255, 0, 150), 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(track);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 255, 0));
  p.drawEllipse(QPointF(70, 250), 6, 6);
  p.setBrush(QColor(255, 0, 0));
  p.drawEllipse(QPointF(110, 280), 6, 6);

  // A graph trace along the bottom.
  QPainterPath trace;
  // The slow wave swings 14 units and the fast one at most 8, so y stays between 296 and 340,
  // inside the picture. The exponential confines the fast wave to a burst around x = 300; about 95
  // units to either side it is down to roughly a third.
  for (int x = 0; x <= kLogoWidth; x += 4) {
    double y = 318 - 14 * std::sin(x / 37.0) - 8 * std::sin(x / 11.0) * std::exp(-((x - 300.0) * (x - 300.0)) / 9000.0);
    if (x == 0)
      trace.moveTo(x, y);
    else
      trace.lineTo(x, y);
  }
  // The brush is still the red of the end marker, and drawPath would fill the area under the trace
  // with it.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 128, 0, 170), 1.6));
  p.drawPath(trace);

  // Turbine rings behind the jet.
  const QPointF hub(150, 120);
  QRadialGradient glow(hub, 90);
  glow.setColorAt(0, QColor(255, 170, 60, 160));
  glow.setColorAt(1, QColor(255, 120, 0, 0));
  p.setBrush(glow);
  p.drawEllipse(hub, 90, 90);
  p.setBrush(Qt::NoBrush);
  for (int r = 30; r <= 70; r += 20) {
    p.setPen(QPen(QColor(255, 200, 120, 120), 1.2));
    p.drawEllipse(hub, r, r);
  }

  // Moving to the hub before turning makes the jet rotate about the hub. The gradient is given in
  // the jet's own coordinates and so runs from wing tip to wing tip. Without the restore, the
  // lettering below would be shifted and tilted too.
  p.save();
  p.translate(hub);
  p.rotate(35);
  QLinearGradient body(-70, 0, 70, 0);
  body.setColorAt(0, QColor(190, 200, 210));
  body.setColorAt(0.5, QColor(250, 250, 255));
  body.setColorAt(1, QColor(160, 170, 185));
  p.setBrush(body);
  p.setPen(QPen(QColor(40, 50, 60), 1.2));
  p.drawPath(jetSilhouette());
  p.restore();

  QFont title(QStringLiteral("DejaVu Sans"));
  title.setPixelSize(42);
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(240, 244, 250));
  p.drawText(QRect(250, 150, 300, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Avelor"));
  QFont sub(QStringLiteral("DejaVu Sans"));
  sub.setPixelSize(17);
  sub.setLetterSpacing(QFont::AbsoluteSpacing, 2);
  p.setFont(sub);
  p.setPen(QColor(255, 255, 192));
  p.drawText(QRect(252, 198, 300, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("FLIGHT LOG VIEWER"));
  QFont maker(QStringLiteral("DejaVu Sans"));
  maker.setPixelSize(13);
  p.setFont(maker);
  p.setPen(QColor(150, 170, 190));
  p.drawText(QRect(252, 226, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Brennik  \u00B7  V1.2.0"));
  return pix;
}

QImage logoIcon(int size) {
  // The square around the turbine's hub (150, 120) that holds the jet and its glow.
  constexpr double kLeft = 56, kTop = 26, kSide = 188;
  // A size of 376 gives a scale of 2 and a logo painted at ratio 3, half as dense again as needed,
  // so it is only ever scaled down. Small icons keep a ratio of at least 1.
  const double scale = size / kSide;
  const QPixmap logo = logoPicture(std::max(1.0, scale * 1.5));
  QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath rounded;
  rounded.addRoundedRect(QRectF(0, 0, size, size), size * 0.18, size * 0.18);
  p.setClipPath(rounded);
  // Painter transforms apply to a point in reverse order: the crop's corner (56, 26) moves to the
  // origin first and is scaled afterwards. The hub lands at 94 * scale, the middle of the icon.
  p.scale(scale, scale);
  p.translate(-kLeft, -kTop);
  p.drawPixmap(QPointF(0, 0), logo);
  return icon;
}

}  // namespace app
