// Batch runs: a command of the command line carried out on the real main window, unseen, then the exit status.
#pragma once

#include "app/command_line.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace app {

class MainWindow;

// Exit statuses of a batch run.
inline constexpr int kBatchOk = 0;
inline constexpr int kBatchFailed = 1;  // one line on stderr names the file and the reason
inline constexpr int kBatchUsage = 2;

// A new command: an enumerator in BatchCommand, its line in kCommands (command_line.cpp: option,
// output value, LOG or optional FOLDER, --what values, --size), and a function plus its line in
// kRunners (batch_runner.cpp) that opens the log with openRequestLog and calls the window's own
// export, print or analysis function.
//
// Runs the request with the stored settings and quiet platform services (nothing is asked or
// opened); writes the one failure line to stderr. Needs the application object (prepared).
int runBatch(const BatchRequest& request);

// A log read where it lies in an unseen main window, as the window would show it.
class BatchLog {
 public:
  BatchLog();
  ~BatchLog();
  // Reads the log (the views of `tickedViews`, 0 map 1 list 2 graph, ticked besides the stored
  // ones, so a panel the command draws is laid out); false with *error set to the line to report.
  bool open(const QString& path, const std::vector<int>& tickedViews, QString* error);
  // "A-B" as the window selection; false with *error when the text or the rows are not in the log.
  bool selectRows(const QString& rows, QString* error);
  // The rows selectRows selected; none before it.
  const std::optional<RowRangeText>& selectedRows() const { return m_rows; }
  MainWindow& window() { return *m_window; }

 private:
  std::unique_ptr<MainWindow> m_window;
  QString m_path;
  std::optional<RowRangeText> m_rows;
};

// Qt's own warnings are not for the caller of a batch run (stderr holds only the failure line).
void silenceToolkitMessages();

// Called before a panel is drawn into a picture, so that a view whose drawing arrives later (map
// tiles) can wait for it; the default serves the event queue once.
void setBeforePanelPicture(std::function<void(QWidget& panel)> wait);

}  // namespace app
