// Connects every log file command of the main window: the file menu, list double-clicks, `Reguardar`.
#pragma once

#include "export/log_file_commands.h"

namespace views {
class LogViewController;
class SignalLabel;
}  // namespace views

namespace exporting {

struct LogFileWiring {
  LogFileMenu menu;
  views::SignalLabel* titol = nullptr;
  views::LogViewController* views = nullptr;
};

void installLogFileCommands(const LogFileWiring& wiring);

}  // namespace exporting
