// The statistics window: figures of the range for each graphable channel, copied as text on demand.
#pragma once

#include "analysis/channel_limits.h"
#include "analysis/flight_comparison.h"
#include "analysis/range_stats.h"
#include "dialogs/range_window_updates.h"
#include "dialogs/stats_cells.h"
#include "logdata/log_store.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace views {
class LogViewController;
}

namespace dialogs {

// What one channel with limits spent outside them in the range.
struct LimitLine {
  int column = -1;
  analysis::LimitSummary summary;
};

class StatsWindow : public QWidget {
  Q_OBJECT
 public:
  // A window of its own over `owner` that never blocks it.
  explicit StatsWindow(QWidget* owner);

  void showStats(const analysis::RangeStats& stats, const std::vector<LimitLine>& limits);
  // Two flights: per channel the first's figures, the second's and their difference (second minus
  // first), each flight over its range; the summary names both. showStats goes back to one log.
  void showComparison(const analysis::ComparisonStats& stats, const QString& firstName, const QString& secondName);
  // The summary and the table as tab-separated lines, as the Copy button puts them on the clipboard.
  QString text() const;
  void copyToClipboard() const;

 private:
  QLabel* m_summary = nullptr;
  QTableWidget* m_table = nullptr;
  QPushButton* m_copy = nullptr;

  void showTexts();
  // The rows' cells under the titles; the first `textColumns` read from the left, numbers from the right.
  void fillTable(const QStringList& titles, const std::vector<QStringList>& rows, int textColumns);
};

// A comparison for the statistics window and the names of its flights.
struct ComparedFlights {
  analysis::ComparisonStats stats;
  QString firstName, secondName;
};

// Keeps one statistics window of the views' range up to date while it is shown: `range` gives
// the rows the statistics cover (the exports' precedence). A burst of changes (a frame drag)
// is answered once per event-loop pass, and only when the range, the rows or the limits differ
// from those of the figures shown.
class StatsCommands : public QObject {
  Q_OBJECT
 public:
  StatsCommands(QWidget* owner, views::LogViewController& views, std::function<std::pair<int, int>()> range);
  // Shows the window (creating it on first use) with the figures of the current range.
  void open();
  StatsWindow* window() const { return m_window; }
  // Shows the figures of the current range unless those shown are already of it.
  void refresh();
  // While `compare` is set the window shows the comparison it gives for the current range (the
  // first flight's rows); when it gives none (nothing lines up), the one log's figures. An empty
  // function goes back to one log. Shows the figures afresh, as comparisonChanged does.
  using Comparison = std::function<std::optional<ComparedFlights>(int firstRow, int lastRow)>;
  void setComparison(Comparison compare);
  // The second flight or the alignment changed: the figures are computed again.
  void comparisonChanged();

 private:
  // What the figures shown were computed for.
  struct Shown {
    ShownRange range;
    std::vector<int> columns;
    bool operator==(const Shown&) const = default;
  };

  QWidget* m_owner;
  views::LogViewController& m_views;
  std::function<std::pair<int, int>()> m_range;
  StatsWindow* m_window = nullptr;
  RangeWindowUpdates* m_updates = nullptr;
  std::optional<Shown> m_shown;
  Comparison m_compare;
};

}  // namespace dialogs
