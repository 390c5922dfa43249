/*
 * Keeps a list of log paths in numbered settings and shows it in a set of menu actions. A change
 * reads the stored list, edits it and writes all the slots back. The session's signals add a log
 * once its rows are read; choosing an action opens its path, or drops the entry when the file is
 * gone. The menu does not follow the settings by itself, so refreshRecentLogs() has to run after a
 * change.
 */
#include "files/recent_logs.h"

#include "core/catalog.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "files/file_prompts.h"
#include "files/log_file_commands.h"
#include "session/log_session.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace files {

namespace {

// Entries are compared as text, so a path is made absolute and clean first: "/a/b/../x.txt"
// becomes "/a/x.txt". Links are not resolved.
QString storedForm(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

void store(const QStringList& paths) {
  // Slots past the end are written empty; otherwise a shortened list would keep its old last
  // entries.
  for (int n = 1; n <= core::kRecentCount; ++n)
    core::writeSetting(core::recentSettingName(n), n <= paths.size() ? paths[n - 1] : QString());
}

QString goneMessage(const QString& path) {
  return core::translated({"El log %1 ya no existe; se quita de la lista de logs recientes.",
                           "El log %1 ja no existeix; es treu de la llista de logs recents.",
                           "The log %1 no longer exists; it is taken off the list of recent logs.",
                           "Le log %1 n'existe plus ; il est retiré de la liste des logs récents."})
      .arg(shownPath(path));
}

}  // namespace

QStringList recentLogs() {
  QStringList paths;
  for (int n = 1; n <= core::kRecentCount; ++n) {
    const QString path = core::readSetting(core::recentSettingName(n), QString::fromLatin1(core::kRecentDefault));
    // Gaps close up and the first of two equal entries wins: slots A, empty, B, A give A, B.
    if (!path.isEmpty() && !paths.contains(path)) paths << path;
  }
  return paths;
}

void rememberLog(const QString& path) {
  const QString entry = storedForm(path);
  QStringList paths = recentLogs();
  if (!paths.isEmpty() && paths.front() == entry) return;
  // With A, B, C stored, remembering C gives C, A, B.
  paths.removeAll(entry);
  paths.prepend(entry);
  store(paths.mid(0, core::kRecentCount));
}

void forgetLog(const QString& path) {
  QStringList paths = recentLogs();
  // The menu hands over the text as stored, which may differ from the clean form, so both are
  // tried; "+" runs both removals, where "||" could skip the second.
  if (paths.removeAll(path) + paths.removeAll(storedForm(path)) > 0) store(paths);
}

void refreshRecentLogs(const RecentLogsMenu& menu) {
  const QStringList paths = recentLogs();
  for (int i = 0; i < int(menu.items.size()); ++i) {
    QAction* item = menu.items[std::size_t(i)];
    if (!item) continue;
    const bool used = i < paths.size();
    item->setVisible(used);
    item->setData(used ? paths[i] : QString());
    if (!used) continue;
    // "&1 Flight" puts the number under the keyboard; a "&" of the name is shown as it stands.
    QString name = QFileInfo(paths[i]).completeBaseName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The name goes in last, so a "%1" within it is not taken for a place marker.
    item->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
    item->setToolTip(QDir::toNativeSeparators(paths[i]));
    item->setStatusTip(QDir::toNativeSeparators(paths[i]));
  }
  if (menu.separator) menu.separator->setVisible(!paths.isEmpty());
}

void installRecentLogs(const RecentLogsMenu& menu, session::LogSession& session) {
  refreshRecentLogs(menu);
  session::LogSession* target = &session;
  // Only a file whose rows were read goes on the list; a refused one or a name without file does not.
  const auto rememberRead = [menu, target] {
    if (target->lastOutcome() != session::LoadOutcome::Read) return;
    rememberLog(target->path());
    refreshRecentLogs(menu);
  };
  // A second install on the same session and menu would connect these handlers twice.
  QObject::connect(target, &session::LogSession::opened, target, rememberRead);
  QObject::connect(target, &session::LogSession::reloaded, target, rememberRead);
  for (QAction* item : menu.items) {
    if (!item) continue;
    QObject::connect(item, &QAction::triggered, item, [menu, item, target] {
      // A copy of the path, because the refresh below gives the item new data.
      const QString path = item->data().toString();
      if (path.isEmpty()) return;
      if (!QFileInfo(path).isFile()) {
        tell(goneMessage(path), core::tr(2));
        forgetLog(path);
        refreshRecentLogs(menu);
        return;
      }
      openLogFile(path, *target);
    });
  }
}

}  // namespace files
