// The exceedance list window: each stretch outside a channel limit in the range (channel, start,
// row, duration, peak, limit); a double-click makes the stretch's first row the current row.
#pragma once

#include "analysis/exceedance_list.h"
#include "dialogs/range_window_updates.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QTableWidget;

namespace logdata {
class ColumnTable;
}

namespace views {
class LogViewController;
}

namespace dialogs {

class ExceedanceWindow : public QWidget {
  Q_OBJECT
 public:
  // A window of its own over `owner` that never blocks it.
  explicit ExceedanceWindow(QWidget* owner);

  void showEntries(const std::vector<analysis::ExceedanceEntry>& entries, const logdata::ColumnTable& table,
                   const analysis::RowTimes& times);
  void showNoLog();

 signals:
  // A line was double-clicked: the first row of its stretch.
  void rowChosen(int row);

 private:
  void setTexts();

  QLabel* m_count = nullptr;
  QTableWidget* m_table = nullptr;
};

// Keeps one exceedance window of the views' range up to date while it is shown, as the statistics
// window is: `range` gives the rows it covers; a burst of changes is answered once per event-loop
// pass, and only when the rows, the range, the limits or the merge settings differ.
class ExceedanceCommands : public QObject {
  Q_OBJECT
 public:
  ExceedanceCommands(QWidget* owner, views::LogViewController& views, std::function<std::pair<int, int>()> range);
  void open();
  ExceedanceWindow* window() const { return m_window; }
  void refresh();

 private:
  // What the list shown was made of.
  struct Shown {
    ShownRange range;
    std::vector<int> merges;
    bool operator==(const Shown&) const = default;
  };

  QWidget* m_owner;
  views::LogViewController& m_views;
  std::function<std::pair<int, int>()> m_range;
  ExceedanceWindow* m_window = nullptr;
  RangeWindowUpdates* m_updates = nullptr;
  std::optional<Shown> m_shown;
};

}  // namespace dialogs
