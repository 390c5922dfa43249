/*
 * Paints a tool button entirely by itself: a rounded box in the back colour, then icon, text or
 * both in the fore colour. Colour setters and mouse events only change state and request a
 * repaint, and the paint code derives the pressed, hovered and disabled looks from it.
 */
#include "face_button.h"

#include <QPainter>
#include <QPainterPath>

namespace views {

FaceButton::FaceButton(const QString& name, QWidget* parent) : QToolButton(parent) {
  setObjectName(name);
  setCursor(Qt::PointingHandCursor);
  // A click leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
}

void FaceButton::setBackColour(const QColor& colour) {
  m_back = colour;
  update();
}

void FaceButton::setForeColour(const QColor& colour) {
  m_fore = colour;
  update();
}

// Independent of text and icon, so a button with a longer label needs its size set from outside.
QSize FaceButton::sizeHint() const { return {32, 28}; }

void FaceButton::enterEvent(QEnterEvent* event) {
  m_hover = true;
  update();
  QToolButton::enterEvent(event);
}

void FaceButton::leaveEvent(QEvent* event) {
  m_hover = false;
  update();
  QToolButton::leaveEvent(event);
}

void FaceButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor fill = m_back;
  // Pressed is tested before hover, since the pointer is normally over a button being pressed.
  if (isDown())
    fill = fill.darker(125);
  else if (m_hover && isEnabled())
    fill = fill.lighter(112);
  // Half a pixel in on each side, a one-pixel pen covers whole pixels and is not clipped at the
  // edge.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(box, 3, 3);
  p.fillPath(path, fill);
  QColor border = m_fore;
  border.setAlpha(isEnabled() ? 170 : 70);
  p.setPen(QPen(border, 1));
  p.drawPath(path);

  const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
  const QString label = text();
  const QSize iconSize = icon().isNull() ? QSize() : this->iconSize();
  p.setPen(isEnabled() ? m_fore : QColor(m_fore.red(), m_fore.green(), m_fore.blue(), 110));
  p.setFont(font());
  if (label.isEmpty()) {
    if (!icon().isNull()) {
      const QRect r(QPoint((width() - iconSize.width()) / 2, (height() - iconSize.height()) / 2), iconSize);
      icon().paint(&p, r, Qt::AlignCenter, mode);
    }
    return;
  }
  if (icon().isNull()) {
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, label);
    return;
  }
  const int textWidth = fontMetrics().horizontalAdvance(label);
  const int total = iconSize.width() + 4 + textWidth;
  // Icon, a 4-pixel gap and text are centred as one block: width 100, icon 16 and text 40 make 60,
  // so the icon starts at 20 and the text at 40.
  const int x = (width() - total) / 2;
  icon().paint(&p, QRect(QPoint(x, (height() - iconSize.height()) / 2), iconSize), Qt::AlignCenter, mode);
  p.drawText(QRect(x + iconSize.width() + 4, 0, textWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, label);
}

}  // namespace views
