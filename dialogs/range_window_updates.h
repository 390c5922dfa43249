// What the range windows (statistics, exceedances) share: they follow the views' range while
// shown, answering a burst of changes once, and know whether their figures are still those of it.
#pragma once

#include "analysis/channel_limits.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QTimer;
class QWidget;

namespace logdata {
class LogStore;
}

namespace views {
class LogViewController;
}

namespace dialogs {

// The rows and range a window's figures were computed for, without holding the rows (a closed or
// reread log's rows are let go) nor letting another store take their identity.
struct ShownRange {
  std::weak_ptr<const void> store;
  int rowCount = 0;
  int first = 0, last = 0;
  std::vector<analysis::ColumnLimit> limits;

  ShownRange() = default;
  ShownRange(const logdata::LogStore& rows, int first, int last, std::vector<analysis::ColumnLimit> limits);
  bool operator==(const ShownRange& other) const;
};

// The limits of the stretches the views mark now.
std::vector<analysis::ColumnLimit> markedLimits(views::LogViewController& views);

// Calls `refresh` once per event-loop pass after the views' analysis inputs changed while the
// window `window()` is shown; while it is not, `forget` lets the figures shown go.
class RangeWindowUpdates : public QObject {
  Q_OBJECT
 public:
  RangeWindowUpdates(QObject* parent, views::LogViewController& views, std::function<QWidget*()> window,
                     std::function<void()> refresh, std::function<void()> forget);
  // Afresh (the interface language may have changed while it was away), whole on its owner's
  // screen and in front.
  void showAfresh();

 private:
  bool shown() const;

  std::function<QWidget*()> m_window;
  std::function<void()> m_refresh;
  std::function<void()> m_forget;
  QTimer* m_pending = nullptr;
};

}  // namespace dialogs
