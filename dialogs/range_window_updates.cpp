/*
 * Keeps a range window's figures in step with the views. A change signal starts a zero-delay timer
 * while the window is visible and drops the figures while it is not; showAfresh() recomputes them
 * and brings the window up. ShownRange records what the figures were computed for, so that they
 * can be compared with the present range.
 */
#include "range_window_updates.h"

#include "dialogs/owned_window.h"
#include "logdata/log_store.h"
#include "views/log_view_controller.h"

#include <QTimer>
#include <QWidget>

namespace dialogs {

ShownRange::ShownRange(const logdata::LogStore& rows, int firstRow, int lastRow,
                       std::vector<analysis::ColumnLimit> shownLimits)
    : store(rows.identity()),
      rowCount(rows.rowCount()),
      first(firstRow),
      last(lastRow),
      limits(std::move(shownLimits)) {}

bool ShownRange::operator==(const ShownRange& other) const {
  // Two weak pointers that neither come before the other share one owner. This needs no lock and
  // still holds after the store is gone.
  return !store.owner_before(other.store) && !other.store.owner_before(store) && rowCount == other.rowCount &&
         first == other.first && last == other.last && limits == other.limits;
}

std::vector<analysis::ColumnLimit> markedLimits(views::LogViewController& views) {
  std::vector<analysis::ColumnLimit> limits;
  for (const analysis::ChannelExceedances& e : views.analysis().exceedances().channels)
    limits.push_back({e.column, e.limit});
  return limits;
}

RangeWindowUpdates::RangeWindowUpdates(QObject* parent, views::LogViewController& views,
                                       std::function<QWidget*()> window, std::function<void()> refresh,
                                       std::function<void()> forget)
    : QObject(parent), m_window(std::move(window)), m_refresh(std::move(refresh)), m_forget(std::move(forget)) {
  m_pending = new QTimer(this);
  m_pending->setSingleShot(true);
  m_pending->setInterval(0);
  connect(m_pending, &QTimer::timeout, this, [this] {
    // Asked again here because the window may have been closed between the signal and this pass.
    if (shown()) m_refresh();
  });
  connect(&views, &views::LogViewController::analysisInputsChanged, this, [this] {
    if (shown())
      m_pending->start();
    else
      m_forget();  // opening shows them afresh; the old rows are not held meanwhile
  });
}

bool RangeWindowUpdates::shown() const {
  const QWidget* w = m_window();
  return w && w->isVisible();
}

void RangeWindowUpdates::showAfresh() {
  // A refresh still waiting would only repeat the one made here.
  m_pending->stop();
  m_forget();
  m_refresh();
  showOwnedWindow(m_window());
}

}  // namespace dialogs
