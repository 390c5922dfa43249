/*
 * Saves a range of the open log's rows as a new log, copying bytes from the source file rather
 * than rebuilding them from the store. saveFilteredLog asks its questions and makes its checks,
 * turns the frames into row numbers, then writeRowRange copies the header part and those rows
 * through LogLines and ChunkWriter. The row numbers belong to the loaded log, so they fit the file
 * on disk only while it is unchanged.
 */
#include "files/filtered_log.h"

#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/utilities.h"
#include "files/file_bytes.h"
#include "files/file_messages.h"
#include "files/file_prompts.h"
#include "files/log_checks.h"
#include "files/log_lines.h"
#include "files/safe_file_ops.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace files {

bool writeRowRange(const QString& source, bool lfOnly, const QString& target, int first, int last, QString* reason,
                   const platform::ProgressCallback& progress, bool* cancelled) {
  LogLines lines(source, lfOnly);
  if (!lines.ok()) {
    if (reason) *reason = lines.errorString();
    return false;
  }
  lines.skipHeaderPart();
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) {
    if (reason) *reason = out.errorString();
    return false;
  }
  ChunkWriter writer(out);
  writer.write(lines.headerPart());
  if (first < 0) first = 0;
  // A last below first gives a file with the header part alone.
  if (last >= first) {
    lines.skip(first);
    // Both ends count: first 10 and last 14 skip rows 0 to 9 and copy 5. Widening before the
    // subtraction keeps a last of INT_MAX with first 0 from overflowing.
    const qint64 rows = static_cast<qint64>(last) - first + 1;
    platform::ProgressPoll poll(progress, rows);
    if (!lines.copy(rows, writer, &poll)) {
      out.cancelWriting();
      if (cancelled) *cancelled = true;
      return false;
    }
  }
  // A read error ends the row loop just like the end of the file, so copy returns true for both
  // and ok() tells them apart.
  if (!lines.ok()) {
    if (reason) *reason = lines.errorString();
    out.cancelWriting();
    return false;
  }
  lines.close();
  return writer.commit(reason);
}

void saveFilteredLog(const QString& openLogName, const logdata::LogStore& store,
                     const session::FramePositions& frames) {
  platform::Prompts& prompts = *platform::services().prompts;
  const QString title = core::tr(49);
  if (prompts.ask(core::tr(48), title, platform::Icon::Question, platform::Answer::Yes) != platform::Answer::Yes)
    return;
  const std::optional<QString> typed = typedLogName(prompts.input(core::tr(42), title, QString()), title);
  if (!typed) return;
  const QString name = *typed;
  const QString source = core::logFilePath(core::trimBlanks(openLogName));
  const QString target = core::logFilePath(name);
  // Copying a log onto itself would truncate it while it is being read.
  if (name == core::trimBlanks(openLogName) || sameFile(source, target)) {
    tell(saveOntoOpenLogMessage(name), title);
    return;
  }
  if (!QFileInfo::exists(source)) {
    tell(missingFileMessage(shownPath(source)), title);
    return;
  }
  // The rows are copied from the file by number: only from the very file the open rows came from.
  if (!openLogWritable(openLogName, store, title)) return;
  if (QFileInfo::exists(target) && !askReplace(title)) return;
  QCoreApplication::processEvents();
  // Checked a second time because the replace question and the event loop give the file time to
  // change.
  if (!stillTheLoadedFile(source, store, title)) return;
  const session::RowSpan rows = session::zoomRows(frames);
  QString reason;
  bool cancelled = false;
  const std::unique_ptr<platform::ProgressJob> progress =
      platform::startProgress(core::translated({"Guardando el log filtrado...", "S'està desant el log filtrat...",
                                                "Saving the filtered log...", "Enregistrement du log filtré..."}));
  // A cancelled copy also returns false but sets no reason, so it must be kept from the failure
  // message.
  if (!writeRowRange(source, store.lfOnly(), target, rows.first, rows.last, &reason, progress->callback(),
                     &cancelled) &&
      !cancelled)
    tell(saveFailedMessage(shownPath(target), reason), title);
}

}  // namespace files
