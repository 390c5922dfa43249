// `M_ExportTrack`: the open log, or its window selection, as a new workbook with a formatted header row.
#pragma once

#include "logdata/column_table.h"
#include "logdata/log_store.h"
#include "platform/progress.h"
#include "session/row_span.h"

#include <QString>
#include <functional>
#include <optional>

class QAction;

namespace platform {
class JobMessages;
class Workbook;
}  // namespace platform

namespace session {
class LogSession;
}

namespace exporting {

// What the export reads: the log name, the rows, the column table, window mode's frames. Copies
// (the store shares its rows), so nothing that runs while the progress line is painted can pull
// the rows away under the export.
struct SheetSource {
  QString logName;
  logdata::LogStore store;
  logdata::ColumnTable table;
  std::optional<session::FramePositions> window;
};

struct SheetFill {
  qint64 rowsWanted = 0;   // rows of the log to export
  qint64 rowsWritten = 0;  // of them in the sheet (a sheet's row limit may cut the rest)
  bool cancelled = false;  // stopped through the progress callback
  qint64 textsCut = 0;     // text cells longer than a sheet cell holds, cut to its length
  qint64 firstCutRow = 0;  // the sheet row of the first of them
};

// Fills the workbook: the sheet's name, the header range's style, row 1 the names of the shown
// columns, from row 2 the exported rows, every column at its table index. afterRow is told the
// sheet row just written and the number of data rows after every data row; `progress` is told how
// far the rows are and can stop the fill.
SheetFill fillWorkbook(platform::Workbook& book, const SheetSource& source,
                       const std::function<void(qint64 sheetRow, qint64 dataRows)>& afterRow = {},
                       const platform::ProgressCallback& progress = {});

// The whole workbook of the export: fillWorkbook, then (unless stopped) the columns fitted to
// their contents.
SheetFill writeWorkbook(platform::Workbook& book, const SheetSource& source,
                        const std::function<void(qint64 sheetRow, qint64 dataRows)>& afterRow = {},
                        const platform::ProgressCallback& progress = {});

// The command: the question, the busy pointer and the message window `Missatge` with its progress
// line (from `messages`, else from the services), or the progress window with Cancel once the job
// lasts; the workbook is shown by the spreadsheet program, or, when no program opens it, saved
// into the Data folder as "<log>.xlsx" (asking before replacing). Failures are told to the user.
void exportSpreadsheet(const SheetSource& source, platform::JobMessages* messages = nullptr);

// The export's inputs as the session shows the open log now.
SheetSource sheetSourceOf(const session::LogSession& log);

// Connects `M_ExportTrack` to the command on the session's open log.
void installSpreadsheetExport(QAction* item, const session::LogSession& log);

}  // namespace exporting
