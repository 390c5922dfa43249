// The floating gyro panel `Giro`: twips position and size, the one-line drawing, drag by the grab point.
#pragma once

#include <QColor>
#include <QLineF>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace views {

// Side of size step 0 in twips; step n is (n + 1) times this.
inline constexpr int kGyroBaseSide = 1665;

class GyroPanel : public QWidget {
  Q_OBJECT
 public:
  explicit GyroPanel(QWidget* parent);

  // Position in twips, kept unrounded so stored fractions survive a restart.
  void moveToTwips(double left, double top);
  double leftTwips() const { return m_left; }
  double topTwips() const { return m_top; }

  // Square of side (n + 1) x 1665 twips; a step whose side does not fit 16 bits leaves the size.
  void setSizeStep(int n);
  int sideTwips() const { return m_side; }

  // DrawGyro(a, b, c): clears the panel and draws one line from (a, b) to (c, c) twips.
  void drawGyro(std::int16_t a, std::int16_t b, std::int16_t c);
  // The line drawn since the last clear, in twips; nothing after a clear.
  std::optional<QLineF> drawnLine() const { return m_line; }
  void clear();

  void setColours(const QColor& background, const QColor& foreground);
  QColor background() const { return m_background; }
  QColor foreground() const { return m_foreground; }

  bool isDragging() const { return m_dragging; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  double m_left = 30;
  double m_top = 600;
  int m_side = kGyroBaseSide;
  std::optional<QLineF> m_line;
  QColor m_background;
  QColor m_foreground;
  // GyroDragging, GyroGrabX, GyroGrabY: the drag state lives with the panel it moves.
  bool m_dragging = false;
  float m_grabX = 0;
  float m_grabY = 0;
};

}  // namespace views
