// The file menu's log commands: open, delete, rename and import, each ending by opening or closing a log in the session.
#pragma once

#include <QStringList>
#include <optional>

class QAction;

namespace session {
class LogSession;
}

namespace files {

// Every command reads the open log's name from the session and opens or closes a log through it.
void openLog(session::LogSession& session);
// What File > Open log does with the chosen file: a file from outside the Data folder is copied in
// first (asking before it replaces another log); a missing file or a refused name is told. False
// when no log was named.
bool openLogFile(const QString& path, session::LogSession& session);
// The same copy into the Data folder without opening: the log's name, or nothing (told why).
std::optional<QString> bringLogIn(const QString& path);
// Several files at once (a drop): each is brought into the Data folder, the first that made it opens.
void openLogFiles(const QStringList& paths, session::LogSession& session);
void deleteLog(session::LogSession& session);
void renameLog(session::LogSession& session);
void importTrack(session::LogSession& session);

struct LogFileMenu {
  QAction* openLog = nullptr;
  QAction* deleteLog = nullptr;
  QAction* renameLog = nullptr;
  QAction* importTrack = nullptr;
};

// Connects the four menu items to their commands.
void installLogFileMenu(const LogFileMenu& menu, session::LogSession& session);

}  // namespace files
