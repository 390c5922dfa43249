#include "export/sheet_print_wiring.h"

#include "export/print_commands.h"
#include "export/spreadsheet_export.h"

namespace exporting {

void installSheetAndPrintCommands(const SheetPrintWiring& wiring) {
  if (!wiring.views) return;
  installSpreadsheetExport(wiring.exportLog, wiring.window, *wiring.views);
  installPrintCommands(wiring.print, *wiring.views);
}

}  // namespace exporting
