// The visible rows of the open log as a list model: the list view asks only for the rows it paints.
#pragma once

#include "logdata/log_store.h"

#include <QAbstractListModel>

namespace views {

class LogListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  using QAbstractListModel::QAbstractListModel;

  void setStore(const logdata::LogStore& store);
  // The same rows with new content: row `changedRow` differs, or every row's width when
  // `widthChanged` (a column was added). The selection and the scrolling stay.
  void replaceStore(const logdata::LogStore& store, int changedRow, bool widthChanged);
  const logdata::LogStore& store() const { return m_store; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  logdata::LogStore m_store;
};

}  // namespace views
