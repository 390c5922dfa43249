/*
 * Saves the rows between the frames as a new log. saveFilteredLog asks, checks names and files,
 * and gives up before anything is written; writeRowRange then copies the header part and the
 * chosen lines.
 */
#include "export/filtered_log.h"

#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/utilities.h"
#include "export/file_bytes.h"
#include "export/file_messages.h"
#include "export/file_prompts.h"
#include "export/log_lines.h"
#include "export/safe_file_ops.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace exporting {

bool writeRowRange(const QString& source, const QString& target, int first, int last, QString* reason) {
  LogLines lines(source);
  if (!lines.ok()) {
    if (reason) *reason = lines.errorString();
    return false;
  }
  lines.skipHeaderPart();
  // QSaveFile writes to a temporary file and replaces the target at commit, so an early return
  // leaves an existing log as it was.
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) {
    if (reason) *reason = out.errorString();
    return false;
  }
  ChunkWriter writer(out);
  writer.write(lines.headerPart());
  if (first < 0) first = 0;
  // Rows count from 0 and both ends are included: 5 to 9 skips five lines and copies five. With
  // last below first, only the header part is written.
  if (last >= first) {
    lines.skip(first);
    lines.copy(static_cast<qint64>(last) - first + 1, writer);
  }
  // Reading can also fail midway, and a partial copy must not be committed.
  if (!lines.ok()) {
    if (reason) *reason = lines.errorString();
    out.cancelWriting();
    return false;
  }
  lines.close();
  return writer.commit(reason);
}

void saveFilteredLog(const QString& openLogName, const views::FramePositions& frames) {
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
  if (QFileInfo::exists(target) && !askReplace(title)) return;
  // Lets pending events run, such as repainting after the prompts, before the copy occupies this
  // thread.
  QCoreApplication::processEvents();
  const views::RowSpan rows = views::zoomRows(frames);
  QString reason;
  if (!writeRowRange(source, target, rows.first, rows.last, &reason))
    tell(saveFailedMessage(shownPath(target), reason), title);
}

}  // namespace exporting
