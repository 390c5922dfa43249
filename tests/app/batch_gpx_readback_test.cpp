// Batch GPX of whole flights read back by GPSBabel and GDAL: one point per fix, at the coordinate reader's place.
#include "app/batch_fixture.h"
#include "export/print_fixture.h"
#include "flight_log_generator.h"
#include "logdata/column_table.h"
#include "logdata/log_loader.h"
#include "support/south_west_flight.h"

#include <QStandardPaths>
#include <QStringList>
#include <functional>

namespace {

// The time stays as text because the tools write it in their own forms; it is only checked for
// being there.
struct Fix {
  double lat = 0;
  double lon = 0;
  QString time;
};

// Columns of a CSV header line by name.
int columnOf(const QStringList& header, const QString& name) { return int(header.indexOf(name)); }

// Reads the CSV of either tool by column names, so the order of columns and any extra ones do not
// matter. Empty output gives no fixes, which the caller's count then reports.
std::vector<Fix> csvFixes(const QByteArray& csv, const QString& latName, const QString& lonName,
                          const QString& timeName) {
  std::vector<Fix> fixes;
  QStringList lines = QString::fromUtf8(csv).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (lines.isEmpty()) return fixes;
  const QStringList header = lines.takeFirst().trimmed().split(QLatin1Char(','));
  // A missing column gives -1. Latitude and longitude must be found, while a missing time only
  // leaves the text empty.
  const int lat = columnOf(header, latName), lon = columnOf(header, lonName), time = columnOf(header, timeName);
  EXPECT_GE(lat, 0);
  EXPECT_GE(lon, 0);
  for (const QString& line : lines) {
    const QStringList f = line.trimmed().split(QLatin1Char(','));
    // A line too short to hold both coordinates is passed over, and so shows up as a difference in
    // the count.
    if (f.size() <= std::max(lat, lon)) continue;
    fixes.push_back({f[lat].toDouble(), f[lon].toDouble(), time >= 0 && time < f.size() ? f[time] : QString()});
  }
  return fixes;
}

struct Flight {
  const char* name;
  QString path;
};

// Writes the logs anew on each call and returns their paths: the sample and a generated flight.
std::vector<Flight> flights() {
  std::vector<Flight> logs{{"sample", batchtest::outsideSample(QStringLiteral("Demo"))}};
  const samples::FlightLogOptions south = testing_env::southWestFlight();
  const QString path = testing_env::outsideFolder() + QStringLiteral("/South.txt");
  EXPECT_TRUE(samples::writeFlightLogFile(path.toStdString(), south));
  logs.push_back({"south-west", path});
  return logs;
}

// Compares the points the tool finds with the rows the loader reads in this process. The reader
// passed in returns the fixes, so this function can be void, as the fatal checks in it require.
void expectEveryFix(const std::function<std::vector<Fix>(const QString& gpx)>& read) {
  for (const Flight& flight : flights()) {
    SCOPED_TRACE(flight.name);
    logdata::ColumnTable table;
    const logdata::LoadResult loaded = logdata::loadLog(flight.path, table);
    ASSERT_TRUE(loaded.ok);
    const logdata::LogStore& store = loaded.store;
    std::vector<int> rows;
    // A row counts as a fix only when both coordinates are nonzero: a row with latitude 41.3 and
    // longitude 0 is left out.
    for (int r = 0; r < store.rowCount(); ++r)
      if (store.longitude(r) != 0 && store.latitude(r) != 0) rows.push_back(r);
    // Keeps the comparison from passing on a log with hardly any fixes.
    ASSERT_GT(rows.size(), 100u);

    const QString gpx = testing_env::outsideFolder() + QStringLiteral("/%1.gpx").arg(QLatin1String(flight.name));
    const batchtest::Run run = batchtest::runViewer({"--gpx", gpx, flight.path});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const std::vector<Fix> got = read(gpx);
    // Must hold before the loop, which pairs the i-th point with the i-th row kept above.
    ASSERT_EQ(got.size(), rows.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      // A millionth of a degree of latitude is about 11 centimetres on the ground.
      ASSERT_NEAR(got[i].lat, store.latitude(rows[i]), 1e-6) << i;
      ASSERT_NEAR(got[i].lon, store.longitude(rows[i]), 1e-6) << i;
    }
    EXPECT_FALSE(got.front().time.isEmpty());
  }
}

TEST(BatchGpxReadBack, GpsBabelFindsOnePointPerFix) {
  const QString gpsbabel = QStandardPaths::findExecutable("gpsbabel");
  if (gpsbabel.isEmpty()) GTEST_SKIP() << "gpsbabel is not installed";
  // The tool writes its CSV to standard output, and utc=0 keeps its times in UTC.
  expectEveryFix([&](const QString& gpx) {
    return csvFixes(printtest::run(gpsbabel, {"-t", "-i", "gpx", "-f", gpx, "-o", "unicsv,utc=0", "-F", "-"}),
                    "Latitude", "Longitude", "Time");
  });
}

TEST(BatchGpxReadBack, GdalFindsOnePointPerFix) {
  const QString ogr2ogr = QStandardPaths::findExecutable("ogr2ogr");
  if (ogr2ogr.isEmpty()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
  // AS_XY adds the coordinates as columns X and Y. X is the longitude, so Y is passed as the name
  // of the latitude.
  expectEveryFix([&](const QString& gpx) {
    return csvFixes(
        printtest::run(ogr2ogr, {"-f", "CSV", "/vsistdout/", gpx, "track_points", "-lco", "GEOMETRY=AS_XY"}), "Y", "X",
        "time");
  });
}

}  // namespace
