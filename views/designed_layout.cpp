/*
 * Turns positions and sizes given in twips into Qt box layouts of fixed-size controls. Lines and
 * stacks convert each edge to whole pixels first and fill the gaps with spacing, while cells use
 * an item that reports one rigid size.
 */
#include "designed_layout.h"

#include "core/twips.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidgetItem>
#include <QWidget>

namespace views {

int px(double twips) { return core::twipsToPx(twips); }

QWidget* fixedSize(QWidget* w, double width, double height) {
  w->setFixedSize(px(width), px(height));
  return w;
}

namespace {

// The cell is the control's offset and fixed size across, the given height down; nothing when hidden.
class CellItem : public QWidgetItem {
 public:
  // The offset and height are already pixels, unlike the twips taken elsewhere here. The widget
  // needs its fixed size beforehand, because width and geometry are read from its minimum size.
  CellItem(QWidget* w, QPoint offset, int height) : QWidgetItem(w), m_offset(offset), m_height(height) {}
  QSize sizeHint() const override {
    return isEmpty() ? QSize(0, 0) : QSize(m_offset.x() + widget()->minimumWidth(), m_height);
  }
  QSize minimumSize() const override { return sizeHint(); }
  QSize maximumSize() const override { return sizeHint(); }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return false; }
  void setGeometry(const QRect& cell) override {
    // The cell's own size is ignored, so a control taller than its row keeps its full height and
    // overlaps the next one.
    QWidgetItem::setGeometry(QRect(cell.topLeft() + m_offset, widget()->minimumSize()));
  }

 private:
  QPoint m_offset;
  int m_height;
};

}  // namespace

QLayoutItem* inCell(QWidget* w, QPoint offset, int height) { return new CellItem(w, offset, height); }

QHBoxLayout* placedLine(double start, std::initializer_list<Placed> items) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  int right = px(start);
  for (const Placed& p : items) {
    // Items must come in ascending order, as each gap runs from the previous right edge. With that
    // edge at pixel 80 and the next control at 85, 5 pixels are added.
    row->addSpacing(px(p.at) - right);
    row->addWidget(fixedSize(p.widget, p.width, p.height), 0, Qt::AlignVCenter);
    right = px(p.at) + px(p.width);
  }
  // Takes up the spare width, so the gaps stay exact.
  row->addStretch();
  return row;
}

QVBoxLayout* placedStack(double start, std::initializer_list<Placed> items) {
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  int bottom = px(start);
  for (const Placed& p : items) {
    column->addSpacing(px(p.at) - bottom);
    column->addWidget(fixedSize(p.widget, p.width, p.height), 0, Qt::AlignLeft);
    bottom = px(p.at) + px(p.height);
  }
  column->addStretch();
  return column;
}

}  // namespace views
