// A note on a 1M-row log in the real main window: the file rewrite plus the in-place patch of the
// open rows, for the first note (the Notes column is added) and for a later one, with the memory
// the note needs above what the open log already holds.
#include "app/main_window.h"
#include "bench_support.h"
#include "core/app_paths.h"
#include "core/settings.h"
#include "files/point_notes.h"
#include "logdata/log_store.h"
#include "platform/scripted_services.h"
#include "session/log_session.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 1000000;
constexpr double kMb = 1e6;

}  // namespace

int main(int argc, char** argv) {
  const QString home = bench::useProgramFolder(QStringLiteral("notes_home"));
  QDir().mkpath(home + QStringLiteral("/Data"));
  QApplication app(argc, argv);
  core::installSettingsBackend(std::make_unique<core::MemorySettingsBackend>());
  platform::ScriptedServices services;
  services.install();

  const QString generated = bench::generatedLog(kRows);
  if (generated.isEmpty()) return 1;
  const QString log = core::logFilePath(QStringLiteral("Bench"));
  QFile::remove(log);
  if (!QFile::copy(generated, log)) {
    std::fprintf(stderr, "cannot copy %s\n", qPrintable(generated));
    return 1;
  }
  const double fileMb = QFileInfo(log).size() / kMb;

  app::MainWindow window;
  window.show();
  window.session().open(QStringLiteral("Bench"));
  if (window.logStore().rowCount() != kRows) {
    std::fprintf(stderr, "the log did not open\n");
    return 1;
  }
  auto note = [&](int row, const QString& text) {
    services.prompts.queueInput(text);
    bench::Stopwatch watch;
    files::noteForRow(window.session(), row, false);
    return watch.seconds();
  };

  const double openRss = bench::statusMb("VmRSS:");
  bench::resetPeak();
  const double first = note(kRows / 2, QStringLiteral("first note"));
  const double firstPeak = bench::statusMb("VmHWM:");
  const double again = note(kRows / 2, QStringLiteral("second note"));
  const double later = note(kRows - 1, QStringLiteral("last row"));
  if (window.logStore().fullField(window.logStore().layout().columnCount - 1, kRows / 2) != "second note") {
    std::fprintf(stderr, "the note did not reach the open log\n");
    return 1;
  }

  bench::report("note_1m_s", first, "s");
  bench::report("note_again_1m_s", std::max(again, later), "s");
  bench::report("note_log_file_mb", fileMb, "MB");
  bench::report("note_peak_above_open_log_mb", firstPeak - openRss, "MB");
  return 0;
}
