/*
 * Answers a list view's questions about the rows of its store: the text of a row, and which cells
 * of it lie outside a channel limit. The column starts are worked out anew with every store taken
 * over, so data() can turn a column into a character position by a lookup. setStore() resets the
 * model, while replaceStore() keeps it and reports changed rows as long as the row count is the
 * same.
 */
#include "log_list_model.h"

#include <QPoint>
#include <algorithm>

namespace views {

void LogListModel::setStore(const logdata::LogStore& store) {
  beginResetModel();
  m_store = store;
  findColumnStarts();
  endResetModel();
}

void LogListModel::findColumnStarts() {
  // A shown column starts after the shown cells before it, each its width and two blanks.
  const logdata::StoreLayout& layout = m_store.layout();
  m_columnStarts.assign(std::size_t(std::max(layout.columnCount, 0)), 0);
  int start = 0;
  for (int c = 0; c < layout.columnCount; ++c) {
    // Shown widths 8, 5 and 6 give the starts 0, 10 and 17. With the middle column hidden the
    // third starts at 10, since a hidden column adds nothing.
    m_columnStarts[std::size_t(c)] = start;
    if (layout.shown[std::size_t(c)]) start += layout.width[std::size_t(c)] + 2;
  }
}

void LogListModel::replaceStore(const logdata::LogStore& store, int changedRow, bool widthChanged) {
  // dataChanged cannot tell the view of added or removed rows, so another count needs a full
  // reset, which also clears the view's selection.
  if (store.rowCount() != m_store.rowCount()) {
    setStore(store);
    return;
  }
  m_store = store;
  findColumnStarts();
  if (widthChanged && m_store.rowCount() > 0)
    emit dataChanged(index(0), index(m_store.rowCount() - 1));
  else if (changedRow >= 0 && changedRow < m_store.rowCount())
    emit dataChanged(index(changedRow), index(changedRow));
}

int LogListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_store.rowCount(); }

void LogListModel::setExceedances(const analysis::Exceedances* exceedances) {
  // An empty set is kept as null, so data() can leave at its first test for a log within its
  // limits.
  m_exceedances = exceedances && !exceedances->empty() ? exceedances : nullptr;
  if (m_store.rowCount() > 0) emit dataChanged(index(0), index(m_store.rowCount() - 1), {kOutsideCellsRole});
}

QVariant LogListModel::data(const QModelIndex& index, int role) const {
  if (role == kOutsideCellsRole) {
    if (!m_exceedances || !index.isValid() || index.row() >= m_store.rowCount()) return {};
    const logdata::StoreLayout& layout = m_store.layout();
    QVariantList cells;
    for (const analysis::ChannelExceedances& e : m_exceedances->channels) {
      if (e.column >= layout.columnCount || !layout.shown[std::size_t(e.column)] || !e.covers(index.row())) continue;
      cells.append(QPoint(m_columnStarts[std::size_t(e.column)], layout.width[std::size_t(e.column)]));
    }
    return cells.isEmpty() ? QVariant() : QVariant(cells);
  }
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_store.rowCount()) return {};
  return m_store.visibleRow(index.row());
}

}  // namespace views
