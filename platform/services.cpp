#include "services.h"

#include "qsettings_backend.h"
#include "qt_choosers.h"
#include "qt_printer.h"
#include "qt_prompts.h"
#include "qt_shell.h"
#include "xlsx_spreadsheet.h"

namespace platform {

Services& services() {
  static Services current;
  return current;
}

void installQtServices() {
  core::installSettingsBackend(makeQSettingsBackend());
  static QtPrompts prompts;
  static QtFileChooser files;
  static QtColourChooser colours;
  static QtShell shell;
  static QtPrinter printer;
  static XlsxSpreadsheet spreadsheet;
  services() = Services{&prompts, &files, &colours, &shell, &printer, &spreadsheet};
}

}  // namespace platform
