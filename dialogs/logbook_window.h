// The engine logbook window: every engine run of the Data folder's logs, totals, service hours and exports.
#pragma once

#include "analysis/logbook.h"

#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QThread;
class QTimer;

namespace dialogs {

class LogbookWindow : public QWidget {
  Q_OBJECT
 public:
  // A window of its own, owned by the main window; it builds the book whenever it is shown.
  explicit LogbookWindow(QWidget* mainWindow);
  ~LogbookWindow() override;

  // Lists the logs of `folder` afresh, in the background; the last build is cancelled.
  void rebuild(const QString& folder);
  bool building() const { return m_thread != nullptr; }
  const analysis::Logbook& book() const { return m_book; }
  // Texts in the interface language; the rows follow when the build that every showing starts
  // fills them.
  void retranslate();

  // The table's columns.
  enum Column {
    LogColumn,
    RunColumn,
    StartColumn,
    DurationColumn,
    RpmColumn,
    EgtColumn,
    FuelColumn,
    BatColumn,
    kColumns
  };

 signals:
  // A run was double-clicked: open that log with the current row at `row`.
  void runChosen(const QString& logName, int row);
  // The background build finished (also after a cancel).
  void built();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void stopBuild();
  void onBuilt();
  void fill();
  void showTotals();
  void recordServiceNow();
  void commitService();
  void exportCsv();
  void exportSheet();

  QString m_folder;
  analysis::Logbook m_book;
  QStandardItemModel* m_model = nullptr;
  QSortFilterProxyModel* m_sorted = nullptr;
  QTableView* m_table = nullptr;
  QProgressBar* m_progress = nullptr;
  QLabel* m_totals = nullptr;
  QLabel* m_service = nullptr;
  QLabel* m_serviceLabel = nullptr;
  QLabel* m_intervalLabel = nullptr;
  QLineEdit* m_serviceDate = nullptr;
  QLineEdit* m_interval = nullptr;
  QPushButton* m_now = nullptr;
  QPushButton* m_csv = nullptr;
  QPushButton* m_sheet = nullptr;
  QTimer* m_poll = nullptr;

  // Shared with the build thread; the thread is joined before any of it goes away.
  struct Build {
    std::atomic<bool> cancel{false};
    std::atomic<int> done{0}, total{0};
    analysis::Logbook result;
  };
  std::unique_ptr<Build> m_build;
  QThread* m_thread = nullptr;
};

// h:mm:ss of whole seconds (rounded), "-" in front of a negative value.
QString clockText(double seconds, bool withSeconds = true);

}  // namespace dialogs

namespace dialogs {

// Connects the menu item to the window (made on first use, a child of mainWindow, non-modal);
// openRun opens a log with the current row at a run's start.
void installLogbook(QAction* item, QWidget* mainWindow, std::function<void(const QString& logName, int row)> openRun);

}  // namespace dialogs
