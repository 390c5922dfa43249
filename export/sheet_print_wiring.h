// Connects the main window's spreadsheet export and print menu to the views of the open log.
#pragma once

#include <QAction>
#include <array>

class QWidget;

namespace views {
class LogViewController;
}

namespace exporting {

struct SheetPrintWiring {
  QWidget* window = nullptr;        // the main window, parent of `Missatge`
  QAction* exportLog = nullptr;     // `M_ExportTrack`
  std::array<QAction*, 5> print{};  // `M_QPrint`(0..4)
  views::LogViewController* views = nullptr;
};

void installSheetAndPrintCommands(const SheetPrintWiring& wiring);

}  // namespace exporting
