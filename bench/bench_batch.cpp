// The program as a script runs it: the whole process `avelor-viewer --kml` on a million-row log, start to
// exit; and the start of the window with no log, from the application object to the painted window.
#include "app/main_window.h"
#include "app/startup.h"
#include "bench_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

constexpr int kRows = 1000000;

}  // namespace

int main(int argc, char** argv) {
  bench::useProgramFolder(QStringLiteral("batch_home"));

  bench::Stopwatch startup;
  QApplication application(argc, argv);
  app::prepareApplication(application);
  app::MainWindow window;
  window.show();
  window.repaint();
  QApplication::processEvents();
  bench::report("startup_to_window_ms", startup.milliseconds(), "ms");

  const QString log = bench::generatedLog(kRows);
  if (log.isEmpty()) return 1;
  const QString out = QDir(bench::workFolder()).filePath(QStringLiteral("batch.kml"));
  const QString viewer = QStringLiteral(AVELOR_VIEWER_EXE);
  bool ok = true;
  const double seconds = bench::medianSeconds(
      3,
      [&] {
        QProcess p;
        p.start(viewer, {QStringLiteral("--kml"), out, log});
        ok = ok && p.waitForFinished(120000) && p.exitCode() == 0;
      },
      [&] { QFile::remove(out); });
  QFile::remove(out);
  if (!ok) {
    std::fputs("the batch run failed\n", stderr);
    return 1;
  }
  bench::report("batch_kml_1m_s", seconds, "s");
  return 0;
}
