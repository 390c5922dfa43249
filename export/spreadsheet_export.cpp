#include "export/spreadsheet_export.h"

#include "core/app_paths.h"
#include "core/catalog.h"
#include "export/export_messages.h"
#include "export/export_rows.h"
#include "files/file_messages.h"
#include "files/file_prompts.h"
#include "files/log_checks.h"
#include "files/safe_file_ops.h"
#include "export/spreadsheet_cells.h"
#include "platform/busy_pointer.h"
#include "platform/services.h"
#include "session/log_session.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace exporting {

namespace {

// Dark blue (12582912 is C00000 in R + 256 G + 65536 B), white bold names.
constexpr platform::HeaderStyle kHeaderStyle{12582912u, 16777215u, true};
// The window is painted and timers run this often, not per cell (user input waits to the end).
constexpr qint64 kCellsPerServe = 4096;

// User input waits while nothing blocks the window; once the progress window does, holding it
// back would hold back the click on Cancel too.
void serveEvents(bool letInput = false) {
  QCoreApplication::processEvents(letInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

// A complete workbook that no program opened is copied into the Data folder as "<log>.xlsx",
// asking before an earlier file is replaced; the message says where it is (or why not).
QString keepInDataFolder(const QString& workbook, const QString& logName, const QString& openError) {
  const QString name = logName.trimmed().isEmpty() ? QFileInfo(workbook).completeBaseName() : logName.trimmed();
  const QString target = QDir(core::dataFolder()).filePath(name + QStringLiteral(".xlsx"));
  if (QFileInfo::exists(target) && !files::askReplace(core::tr(65)))
    return workbookNotKeptMessage(files::shownPath(target), openError);
  QString reason;
  if (!files::copyReplacing(workbook, target, &reason))
    return files::saveFailedMessage(files::shownPath(target), reason);
  return workbookNotOpenedMessage(files::shownPath(target), openError);
}

struct ExportedColumn {
  int column = 0;
  int width = 0;
  bool date = false;
};

}  // namespace

SheetFill fillWorkbook(platform::Workbook& book, const SheetSource& source,
                       const std::function<void(qint64 sheetRow, qint64 dataRows)>& afterRow,
                       const platform::ProgressCallback& progress) {
  const logdata::ColumnTable& table = source.table;
  const logdata::LogStore& store = source.store;
  book.setSheetName(source.logName);

  const int present = table.presentCount();
  std::vector<ExportedColumn> columns;
  for (int c = 0; c < present; ++c) {
    if (!table[c].shown()) continue;
    columns.push_back({c, store.layout().width[std::size_t(c)], table[c].name == QLatin1String("Date")});
  }
  if (present > 0) book.formatHeader(1, present, kHeaderStyle);
  for (const ExportedColumn& e : columns) book.setText(1, e.column + 1, table[e.column].name);

  const session::RowSpan rows = exportedRows(store.rowCount(), source.window);
  SheetFill fill;
  fill.rowsWanted = std::max<qint64>(qint64(rows.last) - rows.first + 1, 0);
  fill.rowsWritten = std::min<qint64>(fill.rowsWanted, platform::Workbook::kMaxRows - 1);
  platform::ProgressPoll poll(progress, fill.rowsWritten, 1024);
  for (qint64 i = 0; i < fill.rowsWritten; ++i) {
    if (!poll(i)) {
      fill.rowsWritten = i;
      fill.cancelled = true;
      return fill;
    }
    const int r = int(rows.first + i);
    const int k = int(i + 2);
    for (const ExportedColumn& e : columns) {
      const QString field = store.fullField(e.column, r);
      if (e.date) {
        const QString date = sheetDate(field);
        if (!date.isEmpty()) book.setText(k, e.column + 1, date);
      } else if (const std::optional<double> value = sheetNumber(field)) {
        book.setNumber(k, e.column + 1, *value);
      } else {
        const QString text = sheetText(field, e.width);
        if (text.size() > platform::Workbook::kMaxTextLength && fill.textsCut++ == 0) fill.firstCutRow = k;
        book.setText(k, e.column + 1, text);
      }
    }
    if (afterRow) afterRow(k, fill.rowsWritten);
  }
  return fill;
}

SheetFill writeWorkbook(platform::Workbook& book, const SheetSource& source,
                        const std::function<void(qint64 sheetRow, qint64 dataRows)>& afterRow,
                        const platform::ProgressCallback& progress) {
  const SheetFill fill = fillWorkbook(book, source, afterRow, progress);
  if (!fill.cancelled) book.autoFitColumns(1, source.table.presentCount());
  return fill;
}

void exportSpreadsheet(const SheetSource& source, platform::JobMessages* messages) {
  platform::Services& services = platform::services();
  if (!services.prompts) return;
  if (services.prompts->ask(core::tr(67), core::tr(65), platform::Icon::Question, platform::Answer::No) !=
      platform::Answer::Yes)
    return;

  std::optional<platform::BusyPointer> busy(std::in_place);
  serveEvents();
  if (!messages) messages = services.jobMessages;
  std::unique_ptr<platform::JobMessage> missatge = messages ? messages->show() : nullptr;
  if (missatge) missatge->setText(progressStartText());
  serveEvents();

  QString error;
  std::unique_ptr<platform::Workbook> book;
  if (services.spreadsheet)
    book = services.spreadsheet->newWorkbook(source.logName, &error);
  else
    error = QStringLiteral("no spreadsheet program is available");
  SheetFill fill;
  bool shown = false;
  bool stopped = false;
  if (book) {
    const qint64 cellsPerRow = std::max(source.table.presentCount(), 1);
    qint64 cells = 0;
    qint64 percent = -1;
    const std::unique_ptr<platform::ProgressJob> progress =
        platform::startProgress(core::translated({"Exportando a Excel...", "S'està exportant a Excel...",
                                                  "Exporting to Excel...", "Exportation vers Excel..."}));
    // One display per job: the red line until the progress window comes up for a long job.
    const auto oneDisplay = [&] {
      if (missatge && progress->blocking()) missatge.reset();
    };
    fill = writeWorkbook(
        *book, source,
        [&](qint64 sheetRow, qint64 dataRows) {
          // The line changes a hundred times at most; setting it only then keeps the loop fast.
          const qint64 now = progressPercent(sheetRow, dataRows);
          if (now != percent && missatge) missatge->setText(progressText(sheetRow, dataRows));
          percent = now;
          cells += cellsPerRow;
          if (cells >= kCellsPerServe) {
            cells = 0;
            oneDisplay();
            serveEvents(progress->blocking());
          }
        },
        progress->callback());
    if (!fill.cancelled) {
      if (missatge) missatge->setText(progressEndText());
      // The file is completed off this thread, with the progress window (and its Cancel) alive.
      const platform::ProgressCallback callback = progress->callback();
      shown = book->show(&error, [&](int done) {
        const bool going = callback(done);
        oneDisplay();
        return going;
      });
      stopped = book->cancelled();
    }
  }
  missatge.reset();
  // A stopped export leaves nothing: the unsaved workbook and its temporary folder go with it.
  if (fill.cancelled || stopped) book.reset();
  busy.reset();

  if (fill.cancelled || stopped) return;
  QStringList problems;
  if (!shown) {
    const QString saved = book ? book->filePath() : QString();
    if (!saved.isEmpty() && QFileInfo::exists(saved))
      problems << keepInDataFolder(saved, source.logName, error);
    else
      problems << spreadsheetFailedMessage(error);
  }
  // Said whether or not a program could show the workbook: the rows are missing from it either way.
  if (fill.rowsWritten < fill.rowsWanted) problems << sheetRowsLeftOutMessage(fill.rowsWritten, fill.rowsWanted);
  if (fill.textsCut > 0) problems << sheetTextsCutMessage(fill.textsCut, fill.firstCutRow);
  if (!problems.isEmpty())
    services.prompts->inform(problems.join(QStringLiteral("\n\n")), core::tr(65), platform::Icon::Warning);
}

SheetSource sheetSourceOf(const session::LogSession& log) {
  SheetSource source;
  source.logName = log.name();
  source.store = log.store();
  source.table = log.columns();
  source.window = windowFramesOf(log);
  return source;
}

void installSpreadsheetExport(QAction* item, const session::LogSession& log) {
  if (!item) return;
  QObject::connect(item, &QAction::triggered, item, [&log] {
    const SheetSource source = sheetSourceOf(log);
    if (files::openLogWritable(source.logName, source.store, core::tr(65))) exportSpreadsheet(source);
  });
}

}  // namespace exporting
