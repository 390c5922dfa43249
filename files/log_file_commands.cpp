/*
 * Runs the open, delete, rename and import commands from prompt to session. A file from outside
 * the Data folder goes through bringIn, which checks it, asks before replacing and copies it; the
 * session is then given a log name, not a path. Delete and rename touch the disk first and close
 * the session after that succeeds, so a failure leaves the open log as it is. Messages are shown
 * where the failure occurs, and callers just stop.
 */
#include "files/log_file_commands.h"

#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "files/file_messages.h"
#include "files/file_prompts.h"
#include "files/log_file_chooser.h"
#include "files/log_names.h"
#include "files/safe_file_ops.h"
#include "logdata/log_loader.h"
#include "platform/services.h"
#include "session/log_session.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <optional>

namespace files {

namespace {

// The rename box asks in Spanish whatever the interface language.
const QString kRenamePrompt = QStringLiteral("Entre el nuevo nombre");

platform::Prompts& prompts() { return *platform::services().prompts; }

// Copies `source` to the Data log `target` unless it already is that file; asks before replacing
// another log (an identical one needs no question when `identicalIsSame`). A file the open would
// refuse is refused first, so that it neither replaces a log nor lands in the Data folder. False
// when the command stops.
bool bringIn(const QString& source, const QString& target, const QString& title, bool identicalIsSame) {
  // A copy onto itself is skipped, and with it the check and the question.
  if (sameFile(source, target)) return true;
  const logdata::LoadResult check = logdata::checkLog(source);
  if (!check.ok) {
    tell(check.errorText, title);
    return false;
  }
  if (QFileInfo::exists(target)) {
    // Equal contents make the copy pointless when opening, so choosing the same outside file twice
    // asks nothing. Import passes false and asks even then.
    if (identicalIsSame && sameContent(source, target)) return true;
    if (!askReplace(title)) return false;
  }
  // Pending events, such as the repaint after the question box, run before the copy blocks the
  // thread.
  QCoreApplication::processEvents();
  QString reason;
  if (!copyReplacing(source, target, &reason)) {
    tell(copyFailedMessage(shownPath(source), shownPath(target), reason), title);
    return false;
  }
  return true;
}

}  // namespace

void openLog(session::LogSession& session) {
  const std::optional<QString> path = chooseLogFile(ChooserUse::OpenLog);
  if (!path) return;
  openLogFile(*path, session);
}

std::optional<QString> bringLogIn(const QString& path) {
  const QString title = core::tr(2);
  if (!QFileInfo(path).isFile()) {
    tell(missingFileMessage(shownPath(path)), title);
    return std::nullopt;
  }
  const QString name = core::pathPart(path, 3);
  const QString target = core::logFilePath(name);
  // A file from elsewhere is brought into the Data folder first, so the log shown is the file chosen.
  if (!sameFile(path, target)) {
    // The name is checked just for a file that needs copying: one already in the Data folder opens
    // under the name it has.
    const NameProblem problem = logNameProblem(name);
    if (problem != NameProblem::None) {
      tell(badNameMessage(core::pathPart(path, 2), problem), title);
      return std::nullopt;
    }
    if (!bringIn(path, target, title, true)) return std::nullopt;
  }
  return name;
}

bool openLogFile(const QString& path, session::LogSession& session) {
  const std::optional<QString> name = bringLogIn(path);
  if (!name) return false;
  session.open(*name);
  return true;
}

void openLogFiles(const QStringList& paths, session::LogSession& session) {
  std::optional<QString> first;
  for (const QString& path : paths) {
    const std::optional<QString> name = bringLogIn(path);
    // Later files are still brought in after the first success. With three paths of which the
    // first is refused, the second opens and the third merely lands in the Data folder.
    if (name && !first) first = name;
  }
  if (first) session.open(*first);
}

void deleteLog(session::LogSession& session) {
  const QString name = core::trimBlanks(session.name());
  if (name.isEmpty()) return;
  if (prompts().ask(core::tr(41), session.name(), platform::Icon::Question, platform::Answer::No) !=
      platform::Answer::Yes)
    return;
  const QString file = core::logFilePath(name);
  QString reason;
  if (!removeFile(file, &reason)) {
    tell(deleteFailedMessage(shownPath(file), reason), core::tr(4));
    return;
  }
  session.close();
}

void renameLog(session::LogSession& session) {
  const QString oldName = core::trimBlanks(session.name());
  if (oldName.isEmpty()) return;
  if (prompts().ask(core::tr(46), session.name(), platform::Icon::Question, platform::Answer::No) !=
      platform::Answer::Yes)
    return;
  const QString title = core::tr(47);
  const std::optional<QString> newName = typedLogName(prompts().input(kRenamePrompt, title, session.name()), title);
  if (!newName) return;
  const QString source = core::logFilePath(oldName);
  const QString target = core::logFilePath(*newName);
  // An unchanged name moves nothing, but the log is still closed and opened again below.
  if (*newName != oldName) {
    if (!QFileInfo::exists(source)) {
      tell(missingFileMessage(shownPath(source)), title);
      return;
    }
    // A letter-case change on a file system that ignores case is the log itself, not another one.
    const bool itself = sameFile(source, target);
    // Renaming Flight to FLIGHT where case is ignored finds the target existing, yet it is the
    // same file: replace is false and no question comes up.
    const bool replace = !itself && QFileInfo::exists(target);
    if (replace && !askReplace(title)) return;
    QString reason;
    // A case-only change also needs leave to replace, because the target path already exists then.
    if (!moveFile(source, target, replace || itself, &reason)) {
      tell(renameFailedMessage(shownPath(source), shownPath(target), reason), title);
      return;
    }
  }
  session.close();
  QCoreApplication::processEvents();
  session.open(*newName);
}

void importTrack(session::LogSession& session) {
  const std::optional<QString> path = chooseLogFile(ChooserUse::ImportTrack);
  if (!path) return;
  // Stored before the file is checked or named, so the next import starts in this folder even if
  // this one stops.
  core::writeSetting(QString::fromLatin1(core::setting::NewFiles), core::pathPart(*path, 1));
  const QString title = core::tr(43);
  if (!QFileInfo(*path).isFile()) {
    tell(missingFileMessage(shownPath(*path)), title);
    return;
  }
  const std::optional<QString> name =
      typedLogName(prompts().input(core::tr(42), title, core::pathPart(*path, 3)), title);
  if (!name) return;
  if (!bringIn(*path, core::logFilePath(*name), title, false)) return;
  session.open(*name);
}

void installLogFileMenu(const LogFileMenu& menu, session::LogSession& session) {
  session::LogSession* target = &session;
  // The session is the context object, so Qt drops the connections when it is destroyed and the
  // lambdas never run with a dangling pointer. The menu struct itself is not captured and may be
  // gone after the call.
  QObject::connect(menu.openLog, &QAction::triggered, target, [target] { openLog(*target); });
  QObject::connect(menu.deleteLog, &QAction::triggered, target, [target] { deleteLog(*target); });
  QObject::connect(menu.renameLog, &QAction::triggered, target, [target] { renameLog(*target); });
  QObject::connect(menu.importTrack, &QAction::triggered, target, [target] { importTrack(*target); });
}

}  // namespace files
