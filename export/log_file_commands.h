// The file menu's log commands: open, delete, rename and import, each ending by naming the log in `Titol`.
#pragma once

class QAction;

namespace views {
class SignalLabel;
}

namespace exporting {

// Every command reads the open log's name from `titol` and sets it to open or close a log.
void openLog(views::SignalLabel& titol);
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
