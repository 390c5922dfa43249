#include "batch_runner.h"

#include "analysis/alignment_messages.h"
#include "analysis/engine_runs.h"
#include "analysis/flight_comparison.h"
#include "analysis/logbook.h"
#include "analysis/logbook_csv.h"
#include "analysis/stats_json.h"
#include "app/batch_pictures.h"
#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/options.h"
#include "core/system_error.h"
#include "core/utilities.h"
#include "export/export_messages.h"
#include "files/file_messages.h"
#include "export/gpx_export.h"
#include "export/kml_export.h"
#include "export/page_printer.h"
#include "export/print_commands.h"
#include "files/safe_file_ops.h"
#include "export/spreadsheet_export.h"
#include "logdata/load_messages.h"
#include "platform/batch_services.h"
#include "platform/quiet_stderr.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace app {

namespace {

platform::BatchServices& batchServices() {
  static platform::BatchServices services;
  return services;
}

// How long a picture of the map waits for map tiles that are not cached yet.
constexpr int kTileWaitMs = 4000;

void writeOut(const QByteArray& bytes) {
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
  std::fflush(stdout);
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// One line on stderr: a message of several lines becomes one.
void reportLine(const QString& text) {
  const QByteArray bytes = QStringLiteral("avelor-viewer: %1\n").arg(text.simplified()).toLocal8Bit();
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
  std::fflush(stderr);
}

int fail(const QString& text) {
  reportLine(text);
  return kBatchFailed;
}

QString noSuchFileMessage(const QString& path) {
  return core::translated({"%1: no existe ese fichero", "%1: no existeix aquest fitxer", "%1: no such file",
                           "%1 : fichier introuvable"})
      .arg(shown(path));
}

QString notARegularFileMessage(const QString& path) {
  return core::translated({"%1: no es un fichero normal", "%1: no és un fitxer normal", "%1: is not a regular file",
                           "%1 : n'est pas un fichier ordinaire"})
      .arg(shown(path));
}

QString changedWhileReadMessage(const QString& path) {
  return core::translated({"%1: el fichero ha cambiado mientras se leía; no se escribe nada",
                           "%1: el fitxer ha canviat mentre es llegia; no s'escriu res",
                           "%1: the file changed while it was read; nothing is written",
                           "%1 : le fichier a changé pendant sa lecture ; rien n'est écrit"})
      .arg(shown(path));
}

// The log named in a message: no such file, or something that is not a file (a folder, a pipe, a device).
bool isRegularLogFile(const QString& path, QString* error) {
  const QFileInfo info(path);
  if (info.isFile()) return true;
  *error = info.exists() ? notARegularFileMessage(path) : noSuchFileMessage(path);
  return false;
}

QString notALogMessage(const QString& path) {
  return core::translated({"%1: no es un log", "%1: no és un log", "%1: not a log", "%1 : ce n'est pas un log"})
      .arg(shown(path));
}

QString badRangeMessage(const QString& path, const QString& rows, int rowCount) {
  if (rowCount <= 0)
    return core::translated({"%1: rango de filas incorrecto %2 (el log no tiene filas)",
                             "%1: rang de files incorrecte %2 (el log no té files)",
                             "%1: bad range %2 (the log has no rows)",
                             "%1 : plage de lignes incorrecte %2 (le log n'a aucune ligne)"})
        .arg(shown(path), rows);
  return core::translated({"%1: rango de filas incorrecto %2 (las filas del log: 0-%3)",
                           "%1: rang de files incorrecte %2 (les files del log: 0-%3)",
                           "%1: bad range %2 (the rows of the log: 0-%3)",
                           "%1 : plage de lignes incorrecte %2 (les lignes du log : 0-%3)"})
      .arg(shown(path), rows, QString::number(rowCount - 1));
}

QString outputIsLogMessage(const QString& path) {
  return core::translated({"%1: la salida es el propio log; no se escribe",
                           "%1: la sortida és el mateix log; no s'escriu",
                           "%1: the output is the log itself; nothing is written",
                           "%1 : la sortie est le log lui-même ; rien n'est écrit"})
      .arg(shown(path));
}

// The log of a request read and its rows selected, or the failure reported.
bool openRequestLog(BatchLog& log, const BatchRequest& request, int* status) {
  // A slip of the arguments must not write an export over the log.
  if (!request.out.isEmpty() && files::sameFile(request.out, request.log)) {
    *status = fail(outputIsLogMessage(request.out));
    return false;
  }
  QString error;
  if (!log.open(request.log, &error) || (request.rows && !log.selectRows(*request.rows, &error))) {
    *status = fail(error);
    return false;
  }
  return true;
}

// What the read noticed about the file's lines, as the window shows it, after the result.
int succeeded(const BatchLog& log) {
  for (const QString& line : logdata::warningLines(log.load()))
    reportLine(shown(log.path()) + QStringLiteral(": ") + line);
  return kBatchOk;
}

int runKml(const BatchRequest& request) {
  BatchLog log(core::options());
  int status = kBatchOk;
  if (!openRequestLog(log, request, &status)) return status;
  const exporting::KmlFileResult written =
      exporting::writeKmlFileTo(request.out, log.exportJob(), exporting::storedKmlSettings(log.session().options()));
  return written.ok ? succeeded(log) : fail(written.error);
}

int runGpx(const BatchRequest& request) {
  BatchLog log(core::options());
  int status = kBatchOk;
  if (!openRequestLog(log, request, &status)) return status;
  const exporting::GpxFileResult written = exporting::writeGpxFileTo(request.out, log.exportJob());
  return written.ok ? succeeded(log) : fail(written.error);
}

int runXlsx(const BatchRequest& request) {
  BatchLog log(core::options());
  int status = kBatchOk;
  if (!openRequestLog(log, request, &status)) return status;
  const exporting::SheetSource source{log.name(), log.store(), log.table(), log.frames()};
  QString error;
  exporting::SheetFill fill;
  {
    // The workbook library writes its own lines on stderr; the one line below says what failed.
    platform::QuietStderr quiet;
    std::unique_ptr<platform::Workbook> book = batchServices().spreadsheet.newWorkbook(source.logName, &error);
    if (book) {
      fill = exporting::writeWorkbook(*book, source);
      // OUT is replaced only by a whole copy of a workbook that read back whole.
      QString reason;
      if (!book->save(&error))
        error = exporting::spreadsheetFailedMessage(error);
      else if (!files::copyReplacing(book->filePath(), request.out, &reason))
        error = files::saveFailedMessage(shown(request.out), reason);
      else
        error.clear();
    } else {
      error = exporting::spreadsheetFailedMessage(error);
    }
  }
  if (!error.isEmpty()) return fail(error);
  if (fill.rowsWritten < fill.rowsWanted)
    reportLine(exporting::sheetRowsLeftOutMessage(fill.rowsWritten, fill.rowsWanted));
  if (fill.textsCut > 0) reportLine(exporting::sheetTextsCutMessage(fill.textsCut, fill.firstCutRow));
  return succeeded(log);
}

// The print menu's item (`M_QPrint`) of a --what, and the views its pages show.
int printIndex(const QString& what) {
  if (what == QLatin1String("map")) return 0;
  if (what == QLatin1String("list")) return 1;
  if (what == QLatin1String("graph")) return 2;
  return 4;
}

std::vector<int> printedViews(int index) { return index == 4 ? std::vector<int>{0, 1, 2} : std::vector<int>{index}; }

int runPdf(const BatchRequest& request) {
  BatchLog log(core::options());
  int status = kBatchOk;
  const int index = printIndex(request.what);
  const std::vector<exporting::PrintView> jobs = exporting::printJobsFor(index);
  if (!openRequestLog(log, request, &status)) return status;
  BatchPanels panels(log, printedViews(index));
  const exporting::PrintSources sources = panels.printSources();
  const QString document = jobs.size() == 1 ? exporting::printDocumentName(jobs.front(), sources.logName)
                                            : core::trimBlanks(sources.logName);
  std::unique_ptr<platform::PrintJob> job = batchServices().printer.begin(document, request.out);
  {
    // The views one after the other in one document, each starting on a page of its own in the
    // type a job of its own would start with.
    exporting::PagePrinter pages(job->device());
    if (pages.active()) {
      const exporting::PrintFont start = pages.printFont();
      for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (i > 0) {
          pages.newPage();
          pages.setPrintFont(start);
        }
        exporting::printViewPages(jobs[i], sources, pages);
      }
    }
    pages.end();
  }
  QString error;
  if (!job->finish(&error)) return fail(exporting::printFailedMessage(document, error));
  return succeeded(log);
}

// The picture as PNG bytes in memory first: a full disk then fails in the file's own write, with
// the system's reason, and the encoder never sees it.
int writePng(const QImage& image, const QString& path) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return fail(files::saveFailedMessage(shown(path), QStringLiteral("PNG")));
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return fail(files::saveFailedMessage(shown(path), file.errorString()));
  core::clearSystemError();
  const bool written = file.write(bytes) == bytes.size();
  QString reason;
  if (!files::commitWhole(file, written, core::lastSystemError(), &reason))
    return fail(files::saveFailedMessage(shown(path), reason));
  return kBatchOk;
}

int runPng(const BatchRequest& request) {
  BatchLog log(core::options());
  int status = kBatchOk;
  const bool map = request.what == QLatin1String("map");
  if (!openRequestLog(log, request, &status)) return status;
  BatchPanels panels(log, {map ? 0 : 2});
  const int written =
      writePng(map ? panels.mapImage(request.size, kTileWaitMs) : panels.graphImage(request.size), request.out);
  return written == kBatchOk ? succeeded(log) : written;
}

int runStats(const BatchRequest& request) {
  BatchLog log(core::options());
  int status = kBatchOk;
  if (!openRequestLog(log, request, &status)) return status;
  const std::optional<RowRangeText>& rows = log.selectedRows();
  const int first = rows ? rows->first : 0;
  const int last = rows ? rows->last : log.store().rowCount() - 1;
  writeOut(analysis::statsJson(log.store(), log.table(), log.name(), first, last));
  return succeeded(log);
}

QString noSuchRowMessage(const QString& path, int row, int rowCount) {
  return core::translated({"%1: no existe la fila %2 (las filas del log: 0-%3)",
                           "%1: no existeix la fila %2 (les files del log: 0-%3)",
                           "%1: no such row %2 (the rows of the log: 0-%3)",
                           "%1 : la ligne %2 n'existe pas (les lignes du log : 0-%3)"})
      .arg(shown(path), QString::number(row), QString::number(rowCount - 1));
}

// A log of the comparison as the analysis reads it: the store, its row times and its clock.
struct ComparedLog {
  explicit ComparedLog(const BatchLog& log)
      : times(analysis::rowTimesOf(log.store(), log.table())),
        clock(times),
        view{log.store(), log.table(), times, clock} {}
  ComparedLog(const ComparedLog&) = delete;  // the view refers to the members
  ComparedLog& operator=(const ComparedLog&) = delete;
  analysis::RowTimes times;
  analysis::FlightClock clock;
  analysis::FlightView view;
};

// LOG is the first flight (the one the window has open), LOG2 the one compared with it; the
// first's --rows (else all its rows) pick the range.
int runCompare(const BatchRequest& request) {
  BatchLog first;
  BatchLog second;
  int status = kBatchOk;
  if (!openRequestLog(first, request, &status)) return status;
  QString error;
  if (!second.open(request.secondLog, &error)) return fail(error);
  const AlignRequest& align = request.align;
  if (align.by == analysis::AlignBy::PickedRows) {
    if (align.firstRow >= first.store().rowCount())
      return fail(noSuchRowMessage(first.path(), align.firstRow, first.store().rowCount()));
    if (align.secondRow >= second.store().rowCount())
      return fail(noSuchRowMessage(second.path(), align.secondRow, second.store().rowCount()));
  }
  const ComparedLog a(first), b(second);
  const double rpmThreshold = analysis::LogbookParams::fromSettings().rpmThreshold;
  const int firstAt = analysis::alignmentRow(align.by, a.view, align.firstRow, rpmThreshold);
  if (firstAt < 0)
    return fail(analysis::noAlignmentRowMessage(align.by, shown(first.path()), align.firstRow, rpmThreshold));
  const int secondAt = analysis::alignmentRow(align.by, b.view, align.secondRow, rpmThreshold);
  if (secondAt < 0)
    return fail(analysis::noAlignmentRowMessage(align.by, shown(second.path()), align.secondRow, rpmThreshold));
  const double offset = *analysis::offsetBetween(a.clock, firstAt, b.clock, secondAt);

  const std::optional<RowRangeText>& rows = first.selectedRows();
  const int from = rows ? rows->first : 0;
  const int to = rows ? rows->last : first.store().rowCount() - 1;
  const std::optional<analysis::AlignedRanges> ranges = analysis::alignedRanges(a.clock, from, to, b.clock, offset);
  if (!ranges) return fail(analysis::nothingLinesUpMessage(shown(second.path()), shown(first.path()), from, to));
  writeOut(analysis::comparisonJson(analysis::compareFlights(a.view, b.view, *ranges), first.name(), second.name()));
  succeeded(first);
  return succeeded(second);
}

QString noSuchFolderMessage(const QString& path) {
  return core::translated({"%1: no existe esa carpeta", "%1: no existeix aquesta carpeta", "%1: no such folder",
                           "%1 : dossier introuvable"})
      .arg(shown(path));
}

int runLogbook(const BatchRequest& request) {
  const QString folder = request.folder.isEmpty() ? core::dataFolder() : request.folder;
  if (!QFileInfo(folder).isDir()) return fail(noSuchFolderMessage(folder));
  const analysis::LogbookCsvRun run = analysis::logbookCsvOfFolder(folder, analysis::LogbookParams::fromSettings());
  // A log that cannot be read is named on stderr; the logbook of the others is still the answer.
  for (const QString& problem : run.problems) reportLine(problem);
  writeOut(run.csv);
  return kBatchOk;
}

using CommandFunction = int (*)(const BatchRequest&);
struct Runner {
  BatchCommand command;
  CommandFunction run;
};

// What each command of the command line does; a new command is one line here.
constexpr Runner kRunners[] = {
    {BatchCommand::Kml, runKml},         {BatchCommand::Xlsx, runXlsx},       {BatchCommand::Pdf, runPdf},
    {BatchCommand::Png, runPng},         {BatchCommand::Gpx, runGpx},         {BatchCommand::Stats, runStats},
    {BatchCommand::Logbook, runLogbook}, {BatchCommand::Compare, runCompare},
};

}  // namespace

BatchLog::BatchLog(const core::Options& options) : m_options(options) { m_session.useOptions(m_options); }

bool BatchLog::open(const QString& path, QString* error, const std::function<bool(int percent)>& progress) {
  if (!isRegularLogFile(path, error)) return false;
  const QFileInfo info(path);
  m_path = QDir::cleanPath(info.absoluteFilePath());
  QString name = core::pathPart(m_path, 3);
  if (core::trimBlanks(name).isEmpty()) name = info.fileName();
  // Rows are parsed on every core, as the window reads them; the table is built from the
  // header under the stored filters and colours.
  // The reader keeps the refusal's own text: the session tells none for a stopped read.
  QString refusal;
  m_session.setReader([progress, &refusal](const QString& file, logdata::LogStore*, logdata::ColumnTable& columns,
                                           const core::ColumnSettings& settings) {
    logdata::LoadOptions options;
    options.threads = 0;
    options.progress = progress;
    options.columns = settings;
    logdata::LoadResult result = logdata::loadLog(file, columns, options);
    refusal = result.errorText;
    return result;
  });
  m_session.readInPlace(name, m_path);
  const bool opened = m_session.open(name);
  m_session.setReader({});
  if (!opened) {
    *error = refusal.isEmpty() ? notALogMessage(path) : refusal;
    return false;
  }
  // Gone between the look above and the read: the session holds the name without rows.
  if (m_session.lastOutcome() != session::LoadOutcome::Read) {
    *error = noSuchFileMessage(path);
    return false;
  }
  // A file cut or written to while it was read gives rows it no longer holds.
  if (!store().fileStamp().matches(m_path)) {
    *error = changedWhileReadMessage(path);
    return false;
  }
  return true;
}

bool BatchLog::selectRows(const QString& rows, QString* error) {
  const int rowCount = store().rowCount();
  const std::optional<RowRangeText> range = parseRowRange(rows);
  if (!range || range->last >= rowCount) {
    *error = badRangeMessage(m_path, rows, rowCount);
    return false;
  }
  m_rows = range;
  m_session.setWindowMode(true);
  m_session.setFrames({double(range->first), double(range->last)});
  return true;
}

std::optional<views::FramePositions> BatchLog::frames() const {
  if (!m_rows) return std::nullopt;
  return views::FramePositions{double(m_rows->first), double(m_rows->last)};
}

exporting::ExportJob BatchLog::exportJob() const { return exporting::exportJobOf(m_session); }

void silenceToolkitMessages() {
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) return;
    const QByteArray bytes = message.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
  });
}

int runBatch(const BatchRequest& request) {
  batchServices().install();
  // The stored options, as the window reads them at its start: language, export options, graph type.
  core::loadOptions(core::options());
  for (const Runner& runner : kRunners)
    if (runner.command == request.command) return runner.run(request);
  reportLine(QStringLiteral("no such batch command"));
  return kBatchUsage;
}

}  // namespace app
