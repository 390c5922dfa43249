/*
 * Shows a single line on a small panel that the mouse can drag about its parent. Position, size
 * and line are held in twips and converted to pixels only for the widget and the painter, so
 * rounding does not build up over a drag. drawGyro() and clear() just set or drop the line; the
 * next paint shows the result over the background filled from the palette.
 */
#include "gyro_panel.h"

#include "core/setting_names.h"
#include "core/twips.h"
#include "core/utilities.h"
#include "views/colour_number.h"

#include <QMouseEvent>
#include <QPainter>
#include <limits>

namespace views {

namespace {
QColor defaultColour(const core::Setting& s) {
  return colourFromNumber(static_cast<quint32>(core::leadingNumber(QString::fromLatin1(s.defaultValue))));
}
}  // namespace

GyroPanel::GyroPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Giro"));
  setAutoFillBackground(true);
  setMouseTracking(true);
  setColours(defaultColour(core::setting::ColorBGyro), defaultColour(core::setting::ColorFGyro));
  resize(core::twipsToPx(kGyroBaseSide), core::twipsToPx(kGyroBaseSide));
  hide();
}

void GyroPanel::moveToTwips(double left, double top) {
  m_left = left;
  m_top = top;
  move(core::twipsToPx(left), core::twipsToPx(top));
}

void GyroPanel::setSizeStep(int n) {
  // Computed in 64 bits so the range check sees the true side: step 18 gives 31635 and is taken,
  // step 19 gives 33300, above 32767, and is refused.
  const long long side = (static_cast<long long>(n) + 1) * kGyroBaseSide;
  if (side < std::numeric_limits<std::int16_t>::min() || side > std::numeric_limits<std::int16_t>::max()) return;
  // A negative side cannot be a panel size: the resize is refused as the toolkit would.
  if (side < 0) return;
  m_side = static_cast<int>(side);
  resize(core::twipsToPx(m_side), core::twipsToPx(m_side));
}

void GyroPanel::drawGyro(std::int16_t a, std::int16_t b, std::int16_t c) {
  m_line = QLineF(a, b, c, c);
  update();
}

void GyroPanel::clear() {
  m_line.reset();
  update();
}

void GyroPanel::setColours(const QColor& background, const QColor& foreground) {
  m_background = background;
  m_foreground = foreground;
  QPalette p = palette();
  p.setColor(QPalette::Window, background);
  setPalette(p);
  update();
}

void GyroPanel::paintEvent(QPaintEvent*) {
  if (!m_line) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Lets the line be drawn in twips; the cosmetic pen below keeps its 1.5 pixel width despite this
  // scale.
  painter.scale(1.0 / core::kTwipsPerPixel, 1.0 / core::kTwipsPerPixel);
  QPen pen(m_foreground, 1.5);
  pen.setCosmetic(true);
  painter.setPen(pen);
  painter.drawLine(*m_line);
}

void GyroPanel::mousePressEvent(QMouseEvent* event) {
  m_grabX = static_cast<float>(core::pixelsToTwips(event->position().x()));
  m_grabY = static_cast<float>(core::pixelsToTwips(event->position().y()));
  m_dragging = true;
  event->accept();
}

void GyroPanel::mouseMoveEvent(QMouseEvent* event) {
  if (!m_dragging) return;
  const double x = core::pixelsToTwips(event->position().x());
  const double y = core::pixelsToTwips(event->position().y());
  // Positions are relative to the panel, so the difference from the grab point is the distance
  // still to move: grabbed at 150 and now at 210 twips, it moves by 60.
  moveToTwips(m_left + (x - m_grabX), m_top + (y - m_grabY));
  event->accept();
}

void GyroPanel::mouseReleaseEvent(QMouseEvent* event) {
  m_dragging = false;
  event->accept();
}

}  // namespace views
