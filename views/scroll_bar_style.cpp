#include "scroll_bar_style.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace views {

namespace {

// The style sheet's figures, shared by the widget's sheet and the painted bar.
constexpr int kBorderAlpha = 90;
constexpr int kHandleAlpha = 150;
constexpr int kHoverAlpha = 210;
constexpr int kHandleMargin = 2;
constexpr int kHandleRadius = 3;
constexpr int kHandleMinimum = 24;

QColor withAlpha(QColor c, int alpha) {
  c.setAlpha(alpha);
  return c;
}

QString rgba(const QColor& c, int alpha) {
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

}  // namespace

void styleScrollBar(QScrollBar* bar, const QColor& background, const QColor& foreground) {
  const bool horizontal = bar->orientation() == Qt::Horizontal;
  const QString along = horizontal ? QStringLiteral("width") : QStringLiteral("height");
  const QString across = horizontal ? QStringLiteral("height") : QStringLiteral("width");
  const QString kind = horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical");
  bar->setStyleSheet(QStringLiteral("QScrollBar:%1 { background: %2; border: 1px solid %3; %4: %8px; margin: 0; }"
                                    "QScrollBar::handle:%1 { background: %5; border-radius: %9px; margin: %10px; min-%6: %11px; }"
                                    "QScrollBar::handle:%1:hover { background: %7; }"
                                    "QScrollBar::add-line:%1, QScrollBar::sub-line:%1 { %6: 0; border: none; }"
                                    "QScrollBar::add-page:%1, QScrollBar::sub-page:%1 { background: none; }")
                         .arg(kind, background.name(), rgba(foreground, kBorderAlpha), across,
                              rgba(foreground, kHandleAlpha), along, rgba(foreground, kHoverAlpha),
                              QString::number(kScrollBarThickness), QString::number(kHandleRadius))
                         .arg(kHandleMargin)
                         .arg(kHandleMinimum));
}

void paintHorizontalScrollBar(QPainter& painter, const QRect& bar, const ScrollBarPosition& position,
                              const QColor& background, const QColor& foreground) {
  painter.save();
  painter.fillRect(bar, background);
  // The sheet draws its border as four edges, so the corners take the colour twice.
  painter.setPen(withAlpha(foreground, kBorderAlpha));
  painter.drawLine(bar.topLeft(), bar.topRight());
  painter.drawLine(bar.bottomLeft(), bar.bottomRight());
  painter.drawLine(bar.topLeft(), bar.bottomLeft());
  painter.drawLine(bar.topRight(), bar.bottomRight());
  // The handle's length and place as the style computes them inside the border, then its margin.
  const QRect groove = bar.adjusted(1, 1, -1, -1);
  const qint64 range = std::max(position.maximum - position.minimum, 0);
  const qint64 page = std::max(position.pageStep, 0);
  const int length = groove.width();
  int handle = range + page > 0 ? int(page * length / (range + page)) : length;
  handle = std::clamp(handle, std::min(kHandleMinimum + 2 * kHandleMargin, length), length);
  const int offset =
      QStyle::sliderPositionFromValue(position.minimum, position.maximum, position.value, length - handle);
  const QRect face =
      QRect(groove.left() + offset, groove.top(), handle, groove.height())
          .adjusted(kHandleMargin, kHandleMargin, -kHandleMargin, -kHandleMargin);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(withAlpha(foreground, kHandleAlpha));
  painter.drawRoundedRect(QRectF(face), kHandleRadius, kHandleRadius);
  painter.restore();
}

}  // namespace views
