#include "log_list.h"

#include "log_list_model.h"
#include "scroll_bar_style.h"
#include "session/list_font.h"

#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace views {

namespace {

const QColor kOutsideGround(170, 0, 0);

// Where the row's cells outside a channel limit lie (the font is fixed-pitch).
QRegion outsideCells(const QStyleOptionViewItem& option, const QModelIndex& index, const QString& row,
                     const QRect& text) {
  QRegion cells;
  const QVariant outside = index.data(LogListModel::kOutsideCellsRole);
  if (!outside.isValid()) return cells;
  const QFontMetrics metrics(option.font);
  for (const QVariant& v : outside.toList()) {
    const QPoint cell = v.toPoint();
    const int x1 = metrics.horizontalAdvance(row.left(cell.x()));
    const int x2 = metrics.horizontalAdvance(row.left(cell.x() + cell.y()));
    cells += QRect(text.left() + x1, option.rect.top(), x2 - x1, option.rect.height());
  }
  return cells;
}

// Paints a row as plain text from a fixed indent, selected rows in inverse colours. The rows
// are all of one width in one font, so one size serves every row.
class RowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    // The list's own two colours, swapped for the selection: styles and themes that restyle
    // the highlight roles cannot make the selected row unreadable.
    const QPalette& palette = option.palette;
    const QColor back = palette.color(QPalette::Base);
    const QColor fore = palette.color(QPalette::Text);
    painter->fillRect(option.rect, selected ? fore : back);
    painter->setPen(selected ? back : fore);
    painter->setFont(option.font);
    const QRect text = option.rect.adjusted(LogList::kTextIndent, 0, 0, 0);
    const QString row = index.data().toString();
    const QRegion outside = outsideCells(option, index, row, text);
    if (outside.isEmpty()) {
      painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row);
      return;
    }
    // Offending cells: white on a dark red ground whatever the panel's colours or the selection,
    // so they read alike on every row.
    painter->save();
    painter->setClipRegion(QRegion(option.rect) - outside);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row);
    painter->setClipRegion(outside);
    painter->fillRect(option.rect, kOutsideGround);
    painter->setPen(Qt::white);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QFontMetrics metrics(option.font);
    return {LogList::kTextIndent + metrics.horizontalAdvance(index.data().toString()) + 2, metrics.height()};
  }
};

void setTwoColours(QWidget* w, QPalette::ColorRole back, const QColor& background, const QColor& text) {
  QPalette p = w->palette();
  p.setColor(back, background);
  p.setColor(QPalette::Window, background);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Highlight, text);
  p.setColor(QPalette::HighlightedText, background);
  w->setPalette(p);
}

}  // namespace

LogList::LogList(QWidget* parent) : QListView(parent) {
  setObjectName(QStringLiteral("Llista"));
  m_model = new LogListModel(this);
  setModel(m_model);
  setItemDelegate(new RowDelegate(this));
  setFont(session::listFont());
  // One size for every row, laid out in batches: a million rows show and scroll at once.
  setUniformItemSizes(true);
  setLayoutMode(QListView::Batched);
  setBatchSize(4096);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setFrameShape(QFrame::NoFrame);
  setColours(Qt::black, QColor(0, 255, 0));
}

void LogList::setStore(const logdata::LogStore& store) { m_model->setStore(store); }

int LogList::selectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void LogList::setColours(const QColor& background, const QColor& text) {
  setTwoColours(this, QPalette::Base, background, text);
  styleScrollBar(verticalScrollBar(), background, text);
  styleScrollBar(horizontalScrollBar(), background, text);
  viewport()->update();
}

ListHeaderLabel::ListHeaderLabel(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("Eti_Llista"));
  setFont(session::listFont());
  setAutoFillBackground(true);
  setTextFormat(Qt::PlainText);
  setColours(Qt::black, QColor(0, 255, 0));
}

void ListHeaderLabel::setScrollOffset(int pixels) {
  m_offset = pixels;
  update();
}

void ListHeaderLabel::setColours(const QColor& background, const QColor& text) {
  setTwoColours(this, QPalette::Window, background, text);
}

void ListHeaderLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect().translated(-m_offset, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

}  // namespace views
