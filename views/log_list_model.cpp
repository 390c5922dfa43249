#include "log_list_model.h"

namespace views {

void LogListModel::setStore(const logdata::LogStore& store) {
  beginResetModel();
  m_store = store;
  endResetModel();
}

void LogListModel::replaceStore(const logdata::LogStore& store, int changedRow, bool widthChanged) {
  if (store.rowCount() != m_store.rowCount()) {
    setStore(store);
    return;
  }
  m_store = store;
  if (widthChanged && m_store.rowCount() > 0) emit dataChanged(index(0), index(m_store.rowCount() - 1));
  else if (changedRow >= 0 && changedRow < m_store.rowCount()) emit dataChanged(index(changedRow), index(changedRow));
}

int LogListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_store.rowCount();
}

QVariant LogListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_store.rowCount()) return {};
  return m_store.visibleRow(index.row());
}

}  // namespace views
