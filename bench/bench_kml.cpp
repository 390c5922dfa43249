// KML export speed on a generated log of a million rows: the points document with a mark on
// every row, and the track document, both written to a file in the benchmark folder.
#include "bench_support.h"
#include "export/kml_writer.h"
#include "logdata/column_table.h"
#include "logdata/log_loader.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRows = 1000000;

// Each run writes a new file: removing the last one (hundreds of MB) is not part of the export.
double medianSeconds(int runs, const QString& path, const std::function<void()>& job) {
  return bench::medianSeconds(runs, job, [&path] { QFile::remove(path); });
}

}  // namespace

int main(int, char**) {
  logdata::ColumnTable table;
  const logdata::LoadResult loaded = logdata::loadLog(bench::generatedLog(kRows), table);
  if (!loaded.ok) {
    std::fprintf(stderr, "load failed: %s\n", qPrintable(loaded.errorText));
    return 1;
  }
  const exporting::RowRange all{0, loaded.rowCount - 1};
  const QString path = QDir(bench::workFolder()).filePath(QStringLiteral("bench.kml"));

  exporting::KmlSettings points;
  points.exportType = 0;
  points.steps[0] = 1;
  qint64 placemarks = 0;
  const double pointsSeconds = medianSeconds(3, path, [&] {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    placemarks = exporting::writeKml(file, QStringLiteral("bench"), loaded.store, table, all, points).placemarks;
  });

  exporting::KmlSettings track = points;
  track.markPoints = 0;
  track.trackLines = 1;
  const double trackSeconds = medianSeconds(3, path, [&] {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    exporting::writeKml(file, QStringLiteral("bench"), loaded.store, table, all, track);
  });
  QFile::remove(path);

  bench::report("kml_points_1m_per_s", placemarks / pointsSeconds, "placemarks/s");
  bench::report("kml_track_1m_s", trackSeconds, "s");
  return 0;
}
