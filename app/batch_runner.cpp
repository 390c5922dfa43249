#include "batch_runner.h"

#include "analysis/logbook.h"
#include "analysis/logbook_csv.h"
#include "analysis/stats_json.h"
#include "app/main_window.h"
#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/utilities.h"
#include "export/export_messages.h"
#include "export/file_messages.h"
#include "export/gpx_export.h"
#include "export/kml_export.h"
#include "export/page_printer.h"
#include "export/print_commands.h"
#include "export/safe_file_ops.h"
#include "export/spreadsheet_export.h"
#include "platform/batch_services.h"
#include "views/graph_panel.h"
#include "views/graph_surface.h"
#include "views/log_view_controller.h"
#include "views/map_panel.h"
#include "session/log_session.h"
#include "views/window_mode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QResizeEvent>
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

std::function<void(QWidget&)>& beforePanelPicture() {
  static std::function<void(QWidget&)> wait = [](QWidget& panel) {
    if (auto* map = qobject_cast<views::MapPanel*>(&panel)) map->waitForVisibleTiles(kTileWaitMs);
    QCoreApplication::processEvents();
  };
  return wait;
}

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

// A hidden widget gets its resize event only when shown: the drawing needs it now.
void resizeNow(QWidget& widget, const QSize& size) {
  const QSize old = widget.size();
  widget.resize(size);
  if (widget.testAttribute(Qt::WA_PendingResizeEvent)) {
    QResizeEvent event(size, old);
    QCoreApplication::sendEvent(&widget, &event);
    widget.setAttribute(Qt::WA_PendingResizeEvent, false);
  }
}

QString outputIsLogMessage(const QString& path) {
  return core::translated({"%1: la salida es el propio log; no se escribe", "%1: la sortida és el mateix log; no s'escriu",
                           "%1: the output is the log itself; nothing is written",
                           "%1 : la sortie est le log lui-même ; rien n'est écrit"})
      .arg(shown(path));
}

// The log of a request opened and its rows selected, or the failure reported.
bool openRequestLog(BatchLog& log, const BatchRequest& request, const std::vector<int>& views, int* status) {
  // A slip of the arguments must not write an export over the log.
  if (!request.out.isEmpty() && exporting::sameFile(request.out, request.log)) {
    *status = fail(outputIsLogMessage(request.out));
    return false;
  }
  QString error;
  if (!log.open(request.log, views, &error) || (request.rows && !log.selectRows(*request.rows, &error))) {
    *status = fail(error);
    return false;
  }
  return true;
}

int runKml(const BatchRequest& request) {
  BatchLog log;
  int status = kBatchOk;
  if (!openRequestLog(log, request, {}, &status)) return status;
  const exporting::KmlFileResult written = exporting::writeKmlFileTo(
      request.out, exporting::exportJobOf(*log.window().logViews()), exporting::storedKmlSettings());
  return written.ok ? kBatchOk : fail(written.error);
}

int runGpx(const BatchRequest& request) {
  BatchLog log;
  int status = kBatchOk;
  if (!openRequestLog(log, request, {}, &status)) return status;
  const exporting::GpxFileResult written =
      exporting::writeGpxFileTo(request.out, exporting::exportJobOf(*log.window().logViews()));
  return written.ok ? kBatchOk : fail(written.error);
}

int runXlsx(const BatchRequest& request) {
  BatchLog log;
  int status = kBatchOk;
  if (!openRequestLog(log, request, {}, &status)) return status;
  const exporting::SheetSource source = exporting::sheetSourceOf(*log.window().logViews());
  QString error;
  std::unique_ptr<platform::Workbook> book = batchServices().spreadsheet.newWorkbook(source.logName, &error);
  if (!book) return fail(exporting::spreadsheetFailedMessage(error));
  const exporting::SheetFill fill = exporting::writeWorkbook(*book, source);
  if (!book->save(&error)) return fail(exporting::spreadsheetFailedMessage(error));
  // The workbook is written whole in its own temporary folder; OUT is replaced only by a whole copy.
  QString reason;
  if (!exporting::copyReplacing(book->filePath(), request.out, &reason))
    return fail(exporting::saveFailedMessage(shown(request.out), reason));
  if (fill.rowsWritten < fill.rowsWanted) reportLine(exporting::sheetRowsLeftOutMessage(fill.rowsWritten, fill.rowsWanted));
  return kBatchOk;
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
  BatchLog log;
  int status = kBatchOk;
  const int index = printIndex(request.what);
  const std::vector<exporting::PrintView> jobs = exporting::printJobsFor(index);
  if (!openRequestLog(log, request, printedViews(index), &status)) return status;
  const exporting::PrintSources sources = exporting::printSourcesOf(*log.window().logViews());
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
  return kBatchOk;
}

int runPng(const BatchRequest& request) {
  BatchLog log;
  int status = kBatchOk;
  const bool map = request.what == QLatin1String("map");
  if (!openRequestLog(log, request, {map ? 0 : 2}, &status)) return status;
  views::LogViewController& views = *log.window().logViews();
  QWidget& panel = map ? static_cast<QWidget&>(*views.map()) : static_cast<QWidget&>(*views.graph());
  resizeNow(panel, request.size);
  if (!map) resizeNow(*views.graphSurface(), views.graphSurface()->size());
  if (beforePanelPicture()) beforePanelPicture()(panel);
  const QImage image = panel.grab().toImage();
  QSaveFile file(request.out);
  if (!file.open(QIODevice::WriteOnly)) return fail(exporting::saveFailedMessage(shown(request.out), file.errorString()));
  if (!image.save(&file, "PNG")) {
    file.cancelWriting();
    return fail(exporting::saveFailedMessage(shown(request.out), file.errorString()));
  }
  if (!file.commit()) return fail(exporting::saveFailedMessage(shown(request.out), file.errorString()));
  return kBatchOk;
}

int runStats(const BatchRequest& request) {
  BatchLog log;
  int status = kBatchOk;
  if (!openRequestLog(log, request, {}, &status)) return status;
  const logdata::LogStore& store = log.window().logStore();
  const std::optional<RowRangeText>& rows = log.selectedRows();
  const int first = rows ? rows->first : 0;
  const int last = rows ? rows->last : store.rowCount() - 1;
  writeOut(analysis::statsJson(store, log.window().session().columns(), log.window().logName(), first, last));
  return kBatchOk;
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
    {BatchCommand::Kml, runKml}, {BatchCommand::Xlsx, runXlsx}, {BatchCommand::Pdf, runPdf},
    {BatchCommand::Png, runPng}, {BatchCommand::Gpx, runGpx}, {BatchCommand::Stats, runStats},
    {BatchCommand::Logbook, runLogbook},
};

}  // namespace

BatchLog::BatchLog() = default;
BatchLog::~BatchLog() = default;

bool BatchLog::open(const QString& path, const std::vector<int>& tickedViews, QString* error) {
  const QFileInfo info(path);
  if (!info.isFile()) {
    *error = noSuchFileMessage(path);
    return false;
  }
  m_path = QDir::cleanPath(info.absoluteFilePath());
  m_window = std::make_unique<MainWindow>(WindowUse::Batch);
  // Ticked as the start-up ticks the stored views: no setting is written.
  m_window->logViews()->setStartingUp(true);
  for (int view : tickedViews) m_window->menus().M_ViewSel[std::size_t(view)]->setChecked(true);
  m_window->logViews()->setStartingUp(false);

  QString name = core::pathPart(m_path, 3);
  if (core::trimBlanks(name).isEmpty()) name = info.fileName();
  views::LogViewController& views = *m_window->logViews();
  m_window->session().readInPlace(name, m_path);
  bool loaded = false;
  const QMetaObject::Connection watch = QObject::connect(
      &views, &views::LogViewController::logLoaded, &views, [&](const QString& loadedPath) { loaded = loadedPath == m_path; });
  auto* prompts = dynamic_cast<platform::QuietPrompts*>(platform::services().prompts);
  if (prompts) prompts->told.clear();
  m_window->session().open(name);
  QObject::disconnect(watch);
  if (loaded) return true;
  *error = prompts && !prompts->told.isEmpty() ? prompts->told.front() : notALogMessage(path);
  return false;
}

bool BatchLog::selectRows(const QString& rows, QString* error) {
  const int rowCount = m_window->logStore().rowCount();
  const std::optional<RowRangeText> range = parseRowRange(rows);
  if (!range || range->last >= rowCount) {
    *error = badRangeMessage(m_path, rows, rowCount);
    return false;
  }
  views::WindowMode& windowMode = *m_window->logViews()->windowMode();
  windowMode.setOn(true);
  windowMode.restoreSelection(range->first, range->last);
  m_rows = range;
  return true;
}

void silenceToolkitMessages() {
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) return;
    const QByteArray bytes = message.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
  });
}

void setBeforePanelPicture(std::function<void(QWidget& panel)> wait) { beforePanelPicture() = std::move(wait); }

int runBatch(const BatchRequest& request) {
  batchServices().install();
  for (const Runner& runner : kRunners)
    if (runner.command == request.command) return runner.run(request);
  reportLine(QStringLiteral("no such batch command"));
  return kBatchUsage;
}

}  // namespace app
