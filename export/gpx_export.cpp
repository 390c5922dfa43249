/*
 * Writes a log as a GPX file in the data folder and then opens it. The menu action runs exportGpx,
 * which gathers the job and leaves the writing to writeGpxFileTo; that returns a failure as a
 * finished message, and exportGpx shows it.
 */
#include "export/gpx_export.h"

#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/options.h"
#include "core/system_error.h"
#include "core/utilities.h"
#include "files/file_messages.h"
#include "export/gpx_writer.h"
#include "files/safe_file_ops.h"
#include "platform/busy_pointer.h"
#include "platform/services.h"
#include "session/log_session.h"

#include <QAction>
#include <QDir>
#include <QSaveFile>

namespace exporting {

QString gpxPath(const QString& logName) {
  return QDir(core::dataFolder()).filePath(core::trimBlanks(logName) + QStringLiteral(".gpx"));
}

GpxFileResult writeGpxFileTo(const QString& path, const ExportJob& job) {
  GpxFileResult result;
  result.path = path;
  QSaveFile file(path);
  const QString shown = QDir::toNativeSeparators(path);
  if (!file.open(QIODevice::WriteOnly)) {
    result.error = files::saveFailedMessage(shown, file.errorString());
    return result;
  }
  // Cleared just before writing, so that the error read below belongs to this write and not to an
  // earlier call.
  core::clearSystemError();
  const GpxWriteResult written =
      writeGpx(file, job.logName, job.store, job.table, job.range, job.options.altitudeSource);
  QString reason;
  if (!files::commitWhole(file, written.ok, core::lastSystemError(), &reason)) {
    result.error = files::saveFailedMessage(shown, reason);
    return result;
  }
  result.ok = true;
  result.points = written.points;
  return result;
}

QString exportGpxCaption() { return core::translated({"Exportar GPX", "Exportar GPX", "Export GPX", "Exporter GPX"}); }

void exportGpx(const session::LogSession& log) {
  const QString logName = log.name();
  if (core::trimBlanks(logName).isEmpty()) return;
  const ExportJob job = exportJobOf(log);
  GpxFileResult written;
  {
    // The busy pointer ends with this block, before a message or the exported file is opened.
    platform::BusyPointer busy;
    written = writeGpxFileTo(gpxPath(logName), job);
  }
  if (!written.ok) {
    if (platform::services().prompts)
      platform::services().prompts->inform(written.error, exportGpxCaption(), platform::Icon::Warning);
    return;
  }
  openExportedFile(written.path, exportGpxCaption());
}

void installGpxExport(QAction* item, const session::LogSession& log) {
  if (!item) return;
  // The action is also the connection's context, so the connection ends with it. The log is
  // captured by reference and must outlive the action.
  QObject::connect(item, &QAction::triggered, item, [&log] { exportGpx(log); });
}

}  // namespace exporting
