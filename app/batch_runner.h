// Batch runs: a command of the command line carried out on the log read where it lies, then the exit status.
#pragma once

#include "app/command_line.h"
#include "core/options.h"
#include "export/kml_export.h"
#include "logdata/column_table.h"
#include "logdata/log_loader.h"
#include "session/log_session.h"
#include "views/window_frames.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace app {

// Exit statuses of a batch run.
inline constexpr int kBatchOk = 0;
inline constexpr int kBatchFailed = 1;  // one line on stderr names the file and the reason
inline constexpr int kBatchUsage = 2;

// A new command: an enumerator in BatchCommand, its line in kCommands (command_line.cpp: option,
// output value, LOG or optional FOLDER, --what values, --size), and a function plus its line in
// kRunners (batch_runner.cpp) that reads the log with openRequestLog and calls the window's own
// export, print or analysis function.
//
// Runs the request with the stored settings and quiet platform services (nothing is asked or
// opened); writes the one failure line to stderr. Needs the application object (prepared).
int runBatch(const BatchRequest& request);

// A log read where it lies into a session of its own, as the window reads it; no widget. The
// session is shown with `options` (the caller keeps them).
class BatchLog {
 public:
  explicit BatchLog(const core::Options& options = core::Options());
  // Reads the log; false with *error set to the line to report (no such file, not a regular
  // file, not a log, changed while it was read). `progress` is told how far the read is.
  bool open(const QString& path, QString* error, const std::function<bool(int percent)>& progress = {});
  // "A-B" as the window selection (window mode with its frames on those rows); false with *error
  // when the text or the rows are not in the log.
  bool selectRows(const QString& rows, QString* error);
  // The rows selectRows selected; none before it.
  const std::optional<RowRangeText>& selectedRows() const { return m_rows; }
  // The window mode frames the selection stands for; none without one.
  std::optional<views::FramePositions> frames() const;

  const session::LogSession& session() const { return m_session; }
  const QString& path() const { return m_path; }
  QString name() const { return m_session.name(); }  // the log name the window would show
  const logdata::LogStore& store() const { return m_session.store(); }
  const logdata::ColumnTable& table() const { return m_session.columns(); }
  // The whole read but its rows: its warnings and the graph setting it read.
  const logdata::LoadResult& load() const { return m_session.lastRead(); }
  // The rows the track button exports: the selection, else the whole log.
  exporting::ExportJob exportJob() const;

 private:
  core::Options m_options;
  session::LogSession m_session;
  QString m_path;
  std::optional<RowRangeText> m_rows;
};

// Qt's own warnings are not for the caller of a batch run (stderr holds only the failure line).
void silenceToolkitMessages();

}  // namespace app
