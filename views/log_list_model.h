// The visible rows of the open log as a list model: the list view asks only for the rows it paints.
#pragma once

#include "analysis/channel_limits.h"
#include "logdata/log_store.h"

#include <QAbstractListModel>
#include <vector>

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
  // The stretches outside the channel limits (owned by the caller; nullptr or empty: none).
  void setExceedances(const analysis::Exceedances* exceedances);

  // A row's cells outside a limit: a list of QPoint(first character, characters) in the row's text.
  static constexpr int kOutsideCellsRole = Qt::UserRole + 1;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  // Where each column's cell starts in a row's text, for the layout of m_store.
  void findColumnStarts();

  logdata::LogStore m_store;
  std::vector<int> m_columnStarts;
  const analysis::Exceedances* m_exceedances = nullptr;
};

}  // namespace views
