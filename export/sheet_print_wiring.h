// Connects the main window's spreadsheet export and print menu to the session's open log.
#pragma once

#include "export/print_commands.h"

#include <QAction>
#include <array>
#include <functional>

namespace session {
class LogSession;
}

namespace exporting {

struct SheetPrintWiring {
  QAction* exportLog = nullptr;     // `M_ExportTrack`
  std::array<QAction*, 5> print{};  // `M_QPrint`(0..4)
  const session::LogSession* log = nullptr;
  // The prints' inputs as the window shows them when a print runs.
  std::function<PrintSources()> printSources;
};

void installSheetAndPrintCommands(const SheetPrintWiring& wiring);

}  // namespace exporting
