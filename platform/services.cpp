/*
 * Holds the one set of service pointers that the program reads through services(). Installing
 * replaces the whole set, and progress falls back to a silent job when no service is there.
 */
#include "services.h"

#include "qsettings_backend.h"
#include "qt_choosers.h"
#include "qt_printer.h"
#include "qt_progress.h"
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
  static QtProgress progress;
  // jobMessages is not listed and becomes null, so it has to be set after this call, not before.
  services() = Services{&prompts, &files, &colours, &shell, &printer, &spreadsheet, &progress};
}

namespace {
class SilentJob : public ProgressJob {
 public:
  bool report(int) override { return true; }
};
}  // namespace

std::unique_ptr<ProgressJob> startProgress(const QString& label) {
  if (Progress* progress = services().progress) return progress->start(label);
  return std::make_unique<SilentJob>();
}

}  // namespace platform
