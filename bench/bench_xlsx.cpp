// Spreadsheet export of big logs: the whole command (rows, workbook file, progress line) with the
// question answered and the shell recorded. The 1M-row run shows the export's memory stays flat.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "bench_support.h"
#include "core/catalog.h"
#include "core/options.h"
#include "core/settings.h"
#include "dialogs/message_window.h"
#include "export/spreadsheet_export.h"
#include "logdata/log_loader.h"
#include "platform/scripted_services.h"

namespace {

// One round of the benchmark: the rows to generate and the text that marks its results, so that
// "100k" gives xlsx_100k_s.
struct Size {
  int rows;
  const char* suffix;
};
// The smaller log goes first because the process's peak memory is not reset between rounds; after
// the bigger one, the rise of the smaller would be hidden.
constexpr Size kSizes[] = {{100000, "100k"}, {1000000, "1m"}};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // Installed before the first use of the options below, so that settings come from memory.
  core::installSettingsBackend(std::make_unique<core::MemorySettingsBackend>());
  core::options().language = core::English;
  platform::ScriptedServices services;
  services.jobMessages = &dialogs::messageWindows();  // the export's line, as the window shows it
  services.install();

  for (const Size& s : kSizes) {
    exporting::SheetSource source;
    const logdata::LoadResult loaded = logdata::loadLog(bench::generatedLog(s.rows), source.table);
    if (!loaded.ok) {
      std::fprintf(stderr, "load failed: %s\n", qPrintable(loaded.errorText));
      return 1;
    }
    source.store = loaded.store;
    source.logName = QStringLiteral("Bench%1").arg(QLatin1String(s.suffix));
    // This is the peak so far, taken after loading, not the current size. The rise reported below
    // is therefore only what the export adds above the load and the earlier round.
    const double rssBefore = bench::peakRssMb();

    // The answer has to be queued before the export asks its question. Clearing the record of
    // opened files lets the check below expect exactly one in each round.
    services.prompts.queueAnswer(platform::Answer::Yes);
    services.shell.opened.clear();
    bench::Stopwatch watch;
    exporting::exportSpreadsheet(source);
    const double seconds = watch.seconds();
    if (services.shell.opened.size() != 1) {
      std::fprintf(stderr, "the %s export produced no workbook\n", s.suffix);
      return 1;
    }
    const QFileInfo workbook(services.shell.opened.front());
    bench::report(std::string("xlsx_") + s.suffix + "_s", seconds, "s");
    bench::report(std::string("xlsx_") + s.suffix + "_file_mb", double(workbook.size()) / 1e6, "MB");
    bench::report(std::string("xlsx_") + s.suffix + "_peak_rise_mb", bench::peakRssMb() - rssBefore, "MB");
    // Removes the folder around the workbook too, so this must stay after the file size is read.
    QDir(workbook.absolutePath()).removeRecursively();
  }
  return 0;
}
