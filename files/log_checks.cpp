/*
 * Guards the commands that write from the open log by comparing the loaded store with the file on
 * disk. Each check returns true silently or shows one warning and returns false, so a caller just
 * stops on false. openLogWritable builds the path from the log's name and runs both.
 */
#include "files/log_checks.h"

#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/utilities.h"
#include "files/file_prompts.h"

namespace files {

namespace {

QString nothingToWriteMessage(const QString& logName) {
  return core::translated({"El log «%1» no tiene filas: no se ha escrito nada.",
                           "El log «%1» no té files: no s'ha escrit res.",
                           "The log \"%1\" holds no rows: nothing was written.",
                           "Le journal « %1 » ne contient aucune ligne : rien n'a été écrit."})
      .arg(core::trimBlanks(logName));
}

QString logChangedMessage(const QString& file) {
  return core::translated({"%1 ha cambiado en el disco desde que se abrió: no se ha escrito nada. Ábralo de nuevo.",
                           "%1 ha canviat al disc des que es va obrir: no s'ha escrit res. Torneu-lo a obrir.",
                           "%1 has changed on disk since it was opened: nothing was written. Open it again.",
                           "%1 a changé sur le disque depuis son ouverture : rien n'a été écrit. Rouvrez-le."})
      .arg(file);
}

}  // namespace

bool hasRowsToWrite(const QString& logName, const logdata::LogStore& store, const QString& title) {
  if (store.rowCount() > 0) return true;
  tell(nothingToWriteMessage(logName), title);
  return false;
}

bool stillTheLoadedFile(const QString& path, const logdata::LogStore& store, const QString& title) {
  // The stamp belongs to the store, so calling this twice compares the file with its loaded state
  // both times.
  if (store.fileStamp().matches(path)) return true;
  tell(logChangedMessage(shownPath(path)), title);
  return false;
}

bool openLogWritable(const QString& logName, const logdata::LogStore& store, const QString& title) {
  // The && stops at an empty store, so the user gets one message, not two.
  return hasRowsToWrite(logName, store, title) &&
         stillTheLoadedFile(core::logFilePath(core::trimBlanks(logName)), store, title);
}

}  // namespace files
