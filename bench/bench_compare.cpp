// Comparing two big flights in the real window: a second log of 1M rows opened beside a first one
// and both drawn, and the peak memory with both open.
#include "app/main_window.h"
#include "app/startup.h"
#include "bench_support.h"
#include "core/allocator_arenas.h"
#include "flight_log_generator.h"
#include "session/flight_comparison.h"
#include "session/log_session.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

constexpr int kRows = 1000000;

}  // namespace

int main(int argc, char** argv) {
  core::useFewAllocatorArenas();  // as the viewer's own start does
  const QString first =
      bench::useGeneratedLogInProgramFolder(argc, argv, kRows, QStringLiteral("compare_home"), QStringLiteral("Big"));
  if (first.isEmpty()) return 1;
  // Another flight of as many rows: recorded at another rate, from another day.
  const QString second = QFileInfo(first).absolutePath() + QStringLiteral("/Other.txt");
  samples::FlightLogOptions options;
  options.rows = kRows;
  options.seed = 2;
  options.sampleSeconds = 0.25;
  if (!samples::writeFlightLogFile(QFile::encodeName(second).toStdString(), options)) {
    std::fputs("cannot write the second log\n", stderr);
    return 1;
  }

  bench::resetPeak();  // making the logs is not the viewer's memory
  QApplication application(argc, argv);
  app::prepareApplication(application);
  app::MainWindow window;
  window.show();
  QApplication::processEvents();
  window.session().open(QStringLiteral("Big"));
  window.repaint();
  QApplication::processEvents();

  // Until the window has painted both flights.
  bench::Stopwatch open;
  if (!window.comparison().open(QStringLiteral("Other"))) {
    std::fputs("the second log was refused\n", stderr);
    return 1;
  }
  window.repaint();
  QApplication::processEvents();
  bench::report("compare_open_1m_ms", open.milliseconds(), "ms");

  bench::Stopwatch nudge;
  window.comparison().nudge(1);
  window.repaint();
  QApplication::processEvents();
  bench::report("compare_nudge_1m_ms", nudge.milliseconds(), "ms");

  const double fileMb = double(QFileInfo(first).size()) / (1024.0 * 1024.0);
  bench::report("compare_log_file_mb", fileMb, "MB");
  bench::report("compare_peak_rss_mb", bench::peakRssMb(), "MB");
  return 0;
}
