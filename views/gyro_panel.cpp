#include "gyro_panel.h"

#include "core/twips.h"

namespace views {

GyroPanel::GyroPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Giro"));
  setAutoFillBackground(true);
  resize(core::twipsToPx(1665), core::twipsToPx(1665));
  hide();
}

void GyroPanel::moveToTwips(double left, double top) {
  m_left = left;
  m_top = top;
  move(core::twipsToPx(left), core::twipsToPx(top));
}

}  // namespace views
