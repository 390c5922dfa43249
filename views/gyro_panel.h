// The floating gyro panel: its position is kept in twips so stored fractions survive a restart.
#pragma once

#include <QWidget>

namespace views {

class GyroPanel : public QWidget {
  Q_OBJECT
 public:
  explicit GyroPanel(QWidget* parent);
  void moveToTwips(double left, double top);
  double leftTwips() const { return m_left; }
  double topTwips() const { return m_top; }

 private:
  double m_left = 30;
  double m_top = 600;
};

}  // namespace views
