#include "exceedance_steps.h"

#include "log_list.h"
#include "log_view_controller.h"

#include <QItemSelectionModel>

namespace views {

bool stepToExceedance(LogViewController& views, bool forward) {
  if (!views.logOpen()) return false;
  LogList* list = views.list();
  const int rows = list->model()->rowCount();
  const int selected = list->selectedRow();
  const analysis::Exceedances& e = views.analysis().exceedances();
  // Without a selected row the search starts from the end it walks away from.
  const int from = selected >= 0 ? selected : (forward ? -1 : rows);
  const int row = forward ? e.nextStart(from) : e.previousStart(from);
  if (row < 0 || row >= rows) return false;
  const QModelIndex index = list->model()->index(row, 0);
  list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  list->scrollTo(index);
  return true;
}

}  // namespace views
