// A working session on a 1M-row log in the real main window: open, zoom in and out, window mode
// off and on, points and track KML, a 100k-row spreadsheet and the list of a range as a PDF.
// Prints the session's peak memory against the file size, the points export's rise and the zooms.
#include "app/main_window.h"
#include "app/startup.h"
#include "app/window_print_sources.h"
#include "bench_support.h"
#include "core/allocator_arenas.h"
#include "core/control_names.h"
#include "core/options.h"
#include "export/kml_export.h"
#include "export/print_commands.h"
#include "export/spreadsheet_export.h"
#include "logdata/column_table.h"
#include "logdata/log_store.h"
#include "platform/scripted_services.h"
#include "views/graph_surface.h"
#include "views/log_view_controller.h"
#include "session/log_session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRows = 1000000;
constexpr double kMb = 1e6;

QAbstractButton* button(const app::MainWindow& window, const QString& name) {
  auto* b = window.findChild<QAbstractButton*>(name);
  if (!b) std::fprintf(stderr, "no button %s\n", qPrintable(name));
  return b;
}

// Runs a step of the window and paints what it changed; returns the milliseconds it took.
double timed(app::MainWindow& window, const std::function<void()>& step) {
  bench::Stopwatch watch;
  step();
  window.repaint();
  QApplication::processEvents();
  return watch.milliseconds();
}

}  // namespace

int main(int argc, char** argv) {
  core::useFewAllocatorArenas();  // as the viewer's own start does
  const QString log =
      bench::useGeneratedLogInProgramFolder(argc, argv, kRows, QStringLiteral("session_home"), QStringLiteral("Big"));
  if (log.isEmpty()) return 1;
  const double fileMb = QFileInfo(log).size() / kMb;

  QApplication application(argc, argv);
  app::prepareApplication(application);
  platform::ScriptedServices services;
  services.install();
  app::MainWindow window;
  window.show();
  QApplication::processEvents();
  timed(window, [&] { window.session().open(QStringLiteral("Big")); });
  if (window.logStore().rowCount() != kRows) {
    std::fprintf(stderr, "the log did not open\n");
    return 1;
  }
  const double openPeak = bench::peakRssMb();
  views::LogViewController& views = *window.logViews();

  QAbstractButton* windowOn = button(window, core::indexedName("Enfinestrar", 1));
  QAbstractButton* windowOff = button(window, core::indexedName("Enfinestrar", 0));
  QAbstractButton* zoom = button(window, QStringLiteral("LoZoom"));
  if (!windowOn || !windowOff || !zoom) return 1;
  const views::FramePositions range{400000, 500000};
  timed(window, [&] { windowOn->click(); });
  views.graphSurface()->setFrames(range);
  const double zoomIn = timed(window, [&] { zoom->click(); });
  const double zoomOut = timed(window, [&] { zoom->click(); });
  timed(window, [&] { windowOff->click(); });
  timed(window, [&] { windowOn->click(); });
  views.graphSurface()->setFrames(range);

  // The KML documents of the whole log, one placemark a row for the points.
  exporting::KmlSettings points;
  points.exportType = 0;
  points.steps[0] = 1;
  exporting::KmlSettings track = points;
  track.markPoints = 0;
  track.trackLines = 1;
  const exporting::RowRange all{0, kRows - 1};
  const double peakBeforeKml = bench::peakRssMb();
  const double beforePoints = bench::statusMb("VmRSS:");
  bench::resetPeak();
  const exporting::KmlFileResult pointsFile =
      exporting::writeKmlFile(QStringLiteral("Big"), views.store(), views.session().columns(), all, points);
  const double pointsRise = bench::peakRssMb() - beforePoints;
  const exporting::KmlFileResult trackFile =
      exporting::writeKmlFile(QStringLiteral("Big"), views.store(), views.session().columns(), all, track);
  const double trackRise = bench::peakRssMb() - beforePoints;
  if (!pointsFile.ok || !trackFile.ok) {
    std::fprintf(stderr, "a KML export failed\n");
    return 1;
  }
  QFile::remove(pointsFile.path);

  // The spreadsheet and the printed list of the window's 100k rows.
  services.prompts.queueAnswer(platform::Answer::Yes);
  const double peakBeforeSheet = bench::peakRssMb();
  const double beforeSheet = bench::statusMb("VmRSS:");
  bench::resetPeak();
  exporting::exportSpreadsheet(exporting::sheetSourceOf(views.session()));
  const double sheetRise = bench::peakRssMb() - beforeSheet;
  const double beforePrint = bench::statusMb("VmRSS:");
  bench::resetPeak();
  services.prompts.queueAnswer(platform::Answer::Yes);  // the list's many pages: print them
  exporting::runPrintCommand(1, app::printSourcesOf(views));
  const double printRise = bench::peakRssMb() - beforePrint;
  if (services.shell.opened.size() < 2 || services.printer.pdfs.isEmpty()) {
    std::fprintf(stderr, "the spreadsheet or the PDF was not made\n");
    return 1;
  }
  for (const QString& opened : services.shell.opened)
    if (opened.endsWith(QLatin1String(".xlsx"))) QDir(QFileInfo(opened).absolutePath()).removeRecursively();

  // The session's peak is the higher of the open and of everything after it.
  const double sessionPeak = std::max({openPeak, peakBeforeKml, peakBeforeSheet, bench::peakRssMb()});
  bench::report("session_1m_file_mb", fileMb, "MB");
  bench::report("session_1m_open_peak_rss_mb", openPeak, "MB");
  bench::report("session_1m_peak_rss_mb", sessionPeak, "MB");
  bench::report("session_1m_peak_vs_file", sessionPeak / fileMb, "ratio");
  bench::report("kml_points_1m_peak_rise_mb", pointsRise, "MB");
  bench::report("session_1m_kml_track_peak_rise_mb", trackRise, "MB");
  bench::report("session_1m_xlsx_100k_peak_rise_mb", sheetRise, "MB");
  bench::report("session_1m_pdf_list_100k_peak_rise_mb", printRise, "MB");
  bench::report("zoom_in_1m_ms", zoomIn, "ms");
  bench::report("zoom_out_1m_ms", zoomOut, "ms");
  bench::report("zoom_1m_ms", std::max(zoomIn, zoomOut), "ms");
  return 0;
}
