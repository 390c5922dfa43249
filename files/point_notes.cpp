#include "files/point_notes.h"

#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/utilities.h"
#include "files/file_messages.h"
#include "files/file_prompts.h"
#include "files/log_checks.h"
#include "files/note_rewrite.h"
#include "logdata/column_table.h"
#include "platform/services.h"
#include "session/log_session.h"

#include <QFileInfo>

namespace files {

namespace {

// The entry of a Notes channel as the column table describes it (width, colour setting).
logdata::Column notesEntry() {
  logdata::ColumnTable probe;
  probe.build(QStringLiteral("Notes"), core::storedColumnSettings(1));
  logdata::Column entry = probe[0];
  entry.present = true;
  entry.filter = QStringLiteral("1");
  return entry;
}

}  // namespace

void noteForRow(session::LogSession& session, int row, bool playbackRunning) {
  if (playbackRunning) return;
  const QString name = core::trimBlanks(session.name());
  if (name.isEmpty()) return;
  const QString path = core::logFilePath(name);
  if (!QFileInfo(path).isFile()) return;
  const logdata::LogStore store = session.store();
  if (row < 0 || row >= store.rowCount()) return;
  // The note goes into the file by row number: only into the very file these rows came from.
  if (!stillTheLoadedFile(path, store, core::tr(40))) return;

  logdata::ColumnTable& table = session.columns();
  const int notes = table.positions().notes;
  const QString current = notes >= 0 ? store.fullField(notes, row) : QString();
  const std::optional<QString> answer = platform::services().prompts->input(core::tr(39), core::tr(40), current);
  if (!answer || answer->isEmpty()) return;

  if (!stillTheLoadedFile(path, store, core::tr(40))) return;
  const NotePlace place{row, notes, store.layout().columnCount};
  const std::unique_ptr<platform::ProgressJob> progress = platform::startProgress(core::translated(
      {"Guardando la nota...", "S'està desant la nota...", "Saving the note...", "Enregistrement de la note..."}));
  const NoteWrite written = writeNote(path, store.lfOnly(), place, *answer, progress->callback());
  if (written.cancelled) return;
  if (!written.ok) {
    tell(noteFailedMessage(shownPath(path), written.reason), core::tr(40));
    return;
  }
  logdata::LogStore updated = store;
  // A column after names the table cannot reach (behind an unnamed field) is in the file only.
  if (written.columnAdded && written.column == place.newColumn) {
    table[place.newColumn] = notesEntry();
    table.positions().notes = static_cast<std::int16_t>(place.newColumn);
    updated = updated.withAddedColumn(table[place.newColumn].width, true);
  }
  session.replaceRows(updated.withReplacedLine(row, written.line).withFileStamp(logdata::FileStamp::of(path)), row);
}

}  // namespace files
