/*
 * Carries out the track export and the map links of the open log. An export takes a copy of the
 * session's state, writes it through a QSaveFile and hands the finished file to the shell. The
 * event queue runs in the middle of the command, so a shared flag keeps a second export from
 * starting before the first has ended. Messages go through the platform services, and a missing
 * prompt service only means silence.
 */
#include "kml_export.h"

#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/options.h"
#include "core/settings.h"
#include "core/system_error.h"
#include "core/utilities.h"
#include "export/export_messages.h"
#include "files/file_messages.h"
#include "files/log_checks.h"
#include "export/map_link.h"
#include "files/safe_file_ops.h"
#include "platform/busy_pointer.h"
#include "platform/services.h"
#include "export/export_rows.h"
#include "session/log_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

namespace exporting {

namespace {

void serveEvents() { QCoreApplication::processEvents(); }

// Both texts go in with a single arg() call, so a "%2" inside a file name is not taken for the
// second placeholder.
QString writtenNotOpenedMessage(const QString& file, const QString& reason) {
  return core::translated(
             {"Se ha escrito %1, pero no se ha podido abrir: %2.", "S'ha escrit %1, però no s'ha pogut obrir: %2.",
              "%1 was written, but could not be opened: %2.", "%1 a été écrit, mais n'a pas pu être ouvert : %2."})
      .arg(file, reason);
}

// Opens a written file or a link under the busy pointer; tells the user when nothing could open it.
void openWithShell(const QString& target, const QString& shownName, const QString& title, bool written) {
  platform::Services& services = platform::services();
  // Without a shell service nothing is opened and nothing is reported.
  if (!services.shell) return;
  QString error;
  bool opened = false;
  {
    // The inner scope ends the busy pointer before the warning below appears.
    platform::BusyPointer busy;
    opened = services.shell->open(target, &error);
  }
  if (!opened && services.prompts)
    services.prompts->inform(written ? writtenNotOpenedMessage(shownName, error) : notOpenedMessage(shownName, error),
                             title, platform::Icon::Warning);
}

void openWithShell(const QString& target, const QString& shownName, int titleText, bool written) {
  openWithShell(target, shownName, core::tr(titleText), written);
}

// One export at a time: the event queue runs inside the command.
bool& exportRunning() {
  // Handed out by reference: exportKml tests and sets it, finishExport clears it.
  static bool running = false;
  return running;
}

}  // namespace

RowRange exportRange(int rowCount, const std::optional<session::RowSpan>& zoom,
                     const std::optional<session::FramePositions>& window) {
  // An empty log gives 0 to -1, a range over which the row loops do nothing.
  RowRange range{0, rowCount - 1};
  if (zoom)
    range = {zoom->first, zoom->last};
  else if (window) {
    const session::RowSpan rows = session::zoomRows(*window);
    range = {rows.first, rows.last};
  }
  // Zoom or window may reach past the log: 5 to 2000 in a log of 1000 rows becomes 5 to 999. A
  // span wholly outside ends with first above last, which is an empty range.
  range.first = std::max(range.first, 0);
  range.last = std::min(range.last, rowCount - 1);
  return range;
}

RowRange exportRangeOf(const session::LogSession& log) {
  std::optional<session::RowSpan> zoom;
  // The zoom range is read only while zoomed; otherwise the empty optional lets window mode or the
  // whole log decide.
  if (log.zoomed()) zoom = log.zoomRange();
  return exportRange(log.store().rowCount(), zoom, windowFramesOf(log));
}

QString kmlPath(const QString& logName) {
  return QDir(core::dataFolder()).filePath(core::trimBlanks(logName) + QStringLiteral(".kml"));
}

KmlFileResult writeKmlFile(const QString& logName, const logdata::LogStore& store, const logdata::ColumnTable& table,
                           RowRange range, const KmlSettings& settings, const platform::ProgressCallback& progress) {
  // Default options are enough for this job, because the KML choices travel in settings and the
  // writing below does not read job.options.
  return writeKmlFileTo(kmlPath(logName), ExportJob{logName, store, table, range, core::Options()}, settings, progress);
}

KmlFileResult writeKmlFileTo(const QString& path, const ExportJob& job, const KmlSettings& settings,
                             const platform::ProgressCallback& progress) {
  KmlFileResult result;
  result.path = path;
  // QSaveFile writes to a temporary file beside the target, so every early return leaves an
  // existing file untouched.
  QSaveFile file(result.path);
  const QString shown = QDir::toNativeSeparators(result.path);
  if (!file.open(QIODevice::WriteOnly)) {
    result.error = files::saveFailedMessage(shown, file.errorString());
    return result;
  }
  // Cleared just before the writing, so the system error read at the commit does not stem from an
  // earlier call.
  core::clearSystemError();
  result.written = writeKml(file, job.logName, job.store, job.table, job.range, settings, progress);
  // A cancelled run returns with ok false and an empty error; callers have to test
  // written.cancelled before they report a failure.
  if (result.written.cancelled) {
    file.cancelWriting();
    return result;
  }
  QString reason;
  if (!files::commitWhole(file, result.written.ok, core::lastSystemError(), &reason)) {
    result.error = files::saveFailedMessage(shown, reason);
    return result;
  }
  result.ok = true;
  return result;
}

namespace {

// Every way out of exportKml after the flag is set must pass here, or the buttons stay disabled
// and later exports are refused.
void finishExport(const KmlCommands& c) {
  if (c.enableButtons) c.enableButtons(true);
  exportRunning() = false;
}

}  // namespace
ExportJob exportJobOf(const session::LogSession& log) {
  ExportJob job;
  job.logName = log.name();
  job.store = log.store();
  job.table = log.columns();
  job.range = exportRangeOf(log);
  job.options = log.options();
  return job;
}

// The point identifier and the track colour come from the settings store, not from the options
// record.
KmlSettings storedKmlSettings(const core::Options& options) {
  KmlSettings s = KmlSettings::from(options, core::readSetting(core::setting::IdPoint));
  s.trackColour = core::readSetting(core::setting::MapColour).trimmed();
  return s;
}

void exportKml(const KmlCommands& c) {
  if (exportRunning() || !c.log) return;
  // Set before the dialog and the event queue run, since either can deliver another click on the
  // command.
  exportRunning() = true;
  if (c.enableButtons) c.enableButtons(false);

  const session::LogSession& log = *c.log;
  // The dialog comes before the settings and the job are taken, so choices made in it count for
  // this export.
  if (log.options().askBeforeExport > 0 && c.askExportOptions) c.askExportOptions();
  serveEvents();
  const QString logName = log.name();
  // A blank name would give a file called just ".kml"; the command then ends without writing or
  // telling anything.
  if (!core::trimBlanks(logName).isEmpty()) {
    const KmlSettings settings = storedKmlSettings(log.options());
    const ExportJob job = exportJobOf(log);
    KmlFileResult written;
    if (!files::openLogWritable(logName, job.store, core::tr(22))) {
      finishExport(c);
      return;
    }
    {
      // Pointer and progress live only in this block, so both are gone before a message shows or
      // the shell opens the file.
      platform::BusyPointer busy;
      const std::unique_ptr<platform::ProgressJob> progress = platform::startProgress(core::translated(
          {"Exportando a KML...", "S'està exportant a KML...", "Exporting to KML...", "Exportation en KML..."}));
      written = writeKmlFileTo(kmlPath(logName), job, settings, progress->callback());
    }
    serveEvents();
    // Tested first because a cancelled result is also not ok, and would otherwise bring up a
    // warning with no text.
    if (written.written.cancelled) {
      // Stopped by the user: nothing to tell, nothing to open.
    } else if (!written.ok) {
      if (platform::services().prompts)
        platform::services().prompts->inform(written.error, core::tr(22), platform::Icon::Warning);
    } else {
      openWithShell(written.path, QDir::toNativeSeparators(written.path), 22, true);
    }
  }

  finishExport(c);
}

void openPointLink(const KmlCommands& c) {
  if (!c.log) return;
  const logdata::LogStore& store = c.log->store();
  // A row of the list counts only when the open log has it (a name without file has no rows).
  const int row = c.selectedRow ? c.selectedRow() : -1;
  // Covers both no selection (-1) and a list row beyond the log's rows; the user is asked nothing
  // further and no link is built.
  if (row < 0 || row >= store.rowCount()) {
    if (platform::services().prompts)
      platform::services().prompts->inform(core::tr(37), core::tr(38), platform::Icon::Information);
    return;
  }
  const QString lat = store.coordinate(row, 'Y');
  const QString lon = store.coordinate(row, 'X');
  const QString height = store.coordinate(row, 'Z');
  // A zero in either coordinate means no fix, so there is no place to show and the command ends
  // silently.
  if (core::leadingNumber(lon) == 0 || core::leadingNumber(lat) == 0) return;
  const QString link = pointLink(lat, lon, height);
  openWithShell(link, link, 38, false);
}

void openSpotLink(const QStringList& spot) {
  // Exactly two texts are needed, latitude then longitude; any other list is ignored.
  if (spot.size() != 2) return;
  const QString link = spotLink(spot[0], spot[1]);
  openWithShell(link, link, 23, false);
}

void openExportedFile(const QString& path, const QString& title) {
  // Passing true picks the message saying that the file was written, so a failed opening is not
  // mistaken for a failed export.
  openWithShell(path, QDir::toNativeSeparators(path), title, true);
}

}  // namespace exporting
