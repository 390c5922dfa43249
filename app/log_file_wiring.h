// Connects every log file command of the main window: the file menu, list double-clicks, `Reguardar`.
#pragma once

#include "files/log_file_commands.h"

namespace views {
class LogViewController;
}  // namespace views

namespace session {
class LogSession;
}  // namespace session

namespace app {

struct LogFileWiring {
  files::LogFileMenu menu;
  session::LogSession* session = nullptr;
  views::LogViewController* views = nullptr;
};

void installLogFileCommands(const LogFileWiring& wiring);

}  // namespace app
