/*
 * Opens a second log beside the first. The path, from the open-log chooser or handed over by a
 * caller, passes a name check against the first log, then bringLogIn places the file in the Data
 * folder, and the comparison opens the name it returns. Stopping at either step leaves the
 * comparison unopened.
 */
#include "files/compare_command.h"

#include "core/catalog.h"
#include "core/utilities.h"
#include "files/file_prompts.h"
#include "files/log_file_chooser.h"
#include "files/log_file_commands.h"
#include "session/flight_comparison.h"

namespace files {

QString sameLogMessage(const QString& name) {
  return core::translated({"%1 ya es el log abierto: elija otro log para compararlo.",
                           "%1 ja és el log obert: trieu un altre log per comparar-lo.",
                           "%1 is the open log already: choose another log to compare it with.",
                           "%1 est déjà le log ouvert : choisissez un autre log à comparer."})
      .arg(name);
}

bool compareWithFile(const QString& path, session::FlightComparison& comparison) {
  // Checked before the copy: a file of the open log's name from elsewhere would replace it.
  const QString name = core::pathPart(path, 3);
  if (comparison.isFirstLog(name)) {
    tell(sameLogMessage(core::trimBlanks(name)), QLatin1String(core::kProgramTitle));
    return false;
  }
  // Messages are bringLogIn's job, so an empty result ends here silently.
  const std::optional<QString> brought = bringLogIn(path);
  if (!brought) return false;
  return comparison.open(*brought);
}

void compareWithChosenLog(session::FlightComparison& comparison) {
  const std::optional<QString> path = chooseLogFile(ChooserUse::OpenLog);
  if (path) compareWithFile(*path, comparison);
}

}  // namespace files
