/*
 * Moves the list's selection to a given row or to the start of a neighbouring exceedance. The step
 * asks the analysis for a row and hands it to the plain row jump, which does the selecting and
 * scrolling.
 */
#include "exceedance_steps.h"

#include "log_list.h"
#include "log_view_controller.h"

#include <QItemSelectionModel>

namespace views {

bool goToRow(LogViewController& views, int row) {
  if (!views.logOpen()) return false;
  LogList* list = views.list();
  // Qt would give an invalid index for such a row, and selecting that would clear the selection.
  if (row < 0 || row >= list->model()->rowCount()) return false;
  const QModelIndex index = list->model()->index(row, 0);
  list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  list->scrollTo(index);
  return true;
}

bool stepToExceedance(LogViewController& views, bool forward) {
  if (!views.logOpen()) return false;
  const int rows = views.list()->model()->rowCount();
  const int selected = views.list()->selectedRow();
  const analysis::Exceedances& e = views.analysis().exceedances();
  // Without a selected row the search starts from the end it walks away from.
  const int from = selected >= 0 ? selected : (forward ? -1 : rows);
  // With 100 rows and none selected, forward searches from -1 and backward from 100.
  const int row = forward ? e.nextStart(from) : e.previousStart(from);
  return row >= 0 && goToRow(views, row);
}

}  // namespace views
