// A flat picture button with a back colour of its own (the view and window-mode boxes show state by it).
#pragma once

#include <QToolButton>

namespace views {

class FaceButton : public QToolButton {
  Q_OBJECT
 public:
  explicit FaceButton(const QString& name, QWidget* parent);

  void setBackColour(const QColor& colour);
  QColor backColour() const { return m_back; }
  // Text and glyph colour, and the border.
  void setForeColour(const QColor& colour);
  QColor foreColour() const { return m_fore; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QColor m_back{192, 192, 192};
  QColor m_fore{Qt::black};
  bool m_hover = false;
};

}  // namespace views
