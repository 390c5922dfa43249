// The file menu's log commands: open, delete, rename and import, each ending by naming the log in `Titol`.
#pragma once

#include <QStringList>
#include <optional>

class QAction;

namespace views {
class SignalLabel;
}

namespace exporting {

// Every command reads the open log's name from `titol` and sets it to open or close a log.
void openLog(views::SignalLabel& titol);
// What File > Open log does with the chosen file: a file from outside the Data folder is copied in
// first (asking before it replaces another log); a missing file or a refused name is told. False
// when no log was named.
bool openLogFile(const QString& path, views::SignalLabel& titol);
// The same copy into the Data folder without opening: the log's name, or nothing (told why).
std::optional<QString> bringLogIn(const QString& path);
// Several files at once (a drop): each is brought into the Data folder, the first that made it opens.
void openLogFiles(const QStringList& paths, views::SignalLabel& titol);
void deleteLog(views::SignalLabel& titol);
void renameLog(views::SignalLabel& titol);
void importTrack(views::SignalLabel& titol);

struct LogFileMenu {
  QAction* openLog = nullptr;
  QAction* deleteLog = nullptr;
  QAction* renameLog = nullptr;
  QAction* importTrack = nullptr;
};

// Connects the four menu items to their commands.
void installLogFileMenu(const LogFileMenu& menu, views::SignalLabel& titol);

}  // namespace exporting
