/*
 * Connects the export item and the print items to the same log, or nothing when log is null.
 */
#include "export/sheet_print_wiring.h"

#include "export/spreadsheet_export.h"

namespace exporting {

void installSheetAndPrintCommands(const SheetPrintWiring& wiring) {
  if (!wiring.log) return;
  installSpreadsheetExport(wiring.exportLog, *wiring.log);
  installPrintCommands(wiring.print, *wiring.log, wiring.printSources);
}

}  // namespace exporting
