/*
 * Checks the KML export against programs that read KML on their own account, gpsbabel and ogr2ogr.
 * For each source log expectReadBack writes a points document and a track document to disk, has
 * the given reader extract the positions and compares them one by one with the store's fixes. The
 * two tests supply just the reader, and skip themselves where its program is not installed.
 */
#include "export/kml_writer.h"
#include "flight_log_generator.h"
#include "kml_fixture.h"
#include "support/south_west_flight.h"
#include "support/test_env.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <functional>

using namespace kmltest;

namespace {

struct Fix {
  double lat = 0;
  double lon = 0;
};

// Reads a KML file with the GPS data converter and returns its waypoints or track points.
std::vector<Fix> readBack(const QString& gpsbabel, const QString& kmlFile, const QString& element) {
  QProcess p;
  // The "-" after -F sends the GPX to standard output, so no second file is needed.
  p.start(gpsbabel, {"-i", "kml", "-f", kmlFile, "-o", "gpx", "-F", "-"});
  EXPECT_TRUE(p.waitForFinished(60000));
  // The converter's own error text is shown if it fails.
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  std::vector<Fix> fixes;
  QXmlStreamReader gpx(p.readAllStandardOutput());
  while (!gpx.atEnd()) {
    // Points come back as wpt and the line's vertices as trkpt, so the caller names the element
    // that counts.
    if (gpx.readNext() != QXmlStreamReader::StartElement || gpx.name() != element) continue;
    fixes.push_back({gpx.attributes().value("lat").toDouble(), gpx.attributes().value("lon").toDouble()});
  }
  EXPECT_FALSE(gpx.hasError()) << gpx.errorString().toStdString();
  return fixes;
}

// Reads a KML file with the GIS library's converter: every point or line vertex as longitude, latitude.
std::vector<Fix> readWithGis(const QString& ogr2ogr, const QString& kmlFile) {
  QProcess p;
  // /vsistdout/ is the library's name for standard output, and AS_WKT adds each geometry as text
  // to the CSV rows.
  p.start(ogr2ogr, {"-f", "CSV", "/vsistdout/", kmlFile, "-lco", "GEOMETRY=AS_WKT"});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QString csv = QString::fromUtf8(p.readAllStandardOutput());
  std::vector<Fix> fixes;
  // Group 2 holds the vertices: "LINESTRING Z (1.5 41.5 300,1.5 41.6 310)" gives two, split at the
  // comma.
  static const QRegularExpression geometry(R"((POINT|LINESTRING)(?: Z)? \(([^)]*)\))");
  for (auto m = geometry.globalMatch(csv); m.hasNext();) {
    for (const QString& vertex : m.next().captured(2).split(',')) {
      const QStringList xyz = vertex.trimmed().split(' ');
      // WKT puts longitude first, so the parts are swapped: "1.5 41.5 300" becomes latitude 41.5,
      // longitude 1.5. The height is ignored.
      if (xyz.size() >= 2) fixes.push_back({xyz[1].toDouble(), xyz[0].toDouble()});
    }
  }
  return fixes;
}

struct Source {
  const char* name;
  QByteArray bytes;
};

std::vector<Source> sources() {
  std::vector<Source> logs;
  QFile sample(QStringLiteral(AVELOR_SAMPLES_DIR "/Demo_Flight.txt"));
  // The sample log joins in if it can be opened; the two generated logs are there in either case.
  if (sample.open(QIODevice::ReadOnly)) logs.push_back({"sample", sample.readAll()});
  logs.push_back({"south-west", QByteArray::fromStdString(samples::flightLogText(testing_env::southWestFlight()))});
  samples::FlightLogOptions east;
  east.rows = 1800;
  // A fixed seed keeps the generated flight the same from run to run.
  east.seed = 42;
  // North and east are both positive, the counterpart of the south-west flight's negative signs.
  east.fieldLat = 59.3293;
  east.fieldLon = 18.0686;
  logs.push_back({"north-east", QByteArray::fromStdString(samples::flightLogText(east))});
  return logs;
}

// Both documents of each log, read back by a standard KML reader: every fix, at its place.
void expectReadBack(const std::function<std::vector<Fix>(const QString& file, bool track)>& read) {
  for (const Source& log : sources()) {
    const Loaded l = load(log.bytes);
    const logdata::LogStore& store = l.result.store;
    const exporting::RowRange all{0, store.rowCount() - 1};
    std::vector<Fix> expected;
    for (int r = 0; r < store.rowCount(); ++r)
      if (store.longitude(r) != 0 && store.latitude(r) != 0)
        expected.push_back({store.latitude(r), store.longitude(r)});
    // A log with hardly any fixes would make the comparison below nearly empty.
    ASSERT_GT(expected.size(), 100u) << log.name;

    for (const bool track : {false, true}) {
      exporting::KmlSettings s;
      // A step of 1 marks every row, so each fix must come back.
      s.steps[0] = 1;
      s.namePoints = 1;
      s.startEnd = 1;
      if (track) {
        s.markPoints = 0;
        s.trackLines = 1;
      }
      // The bool is put in as 0 or 1, so the two documents of a log get separate files, such as
      // sample-0.kml and sample-1.kml.
      const QString path = QDir(testing_env::outsideFolder()).filePath(QString("%1-%2.kml").arg(log.name).arg(track));
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      // The & and < in the name must be escaped in the document, or the readers would reject it.
      ASSERT_TRUE(exporting::writeKml(file, QString("Flight & <%1>").arg(log.name), store, l.table, all, s).ok);
      // The other program reads the file by its path, so everything must be flushed to disk first.
      file.close();
      const std::vector<Fix> got = read(path, track);
      // Sizes are compared first because the loop uses one index for both lists.
      ASSERT_EQ(got.size(), expected.size()) << log.name << (track ? " track" : " points");
      for (std::size_t i = 0; i < got.size(); ++i) {
        // A millionth of a degree of latitude is about 0.11 m on the ground.
        ASSERT_NEAR(got[i].lat, expected[i].lat, 1e-6) << log.name << " " << i;
        ASSERT_NEAR(got[i].lon, expected[i].lon, 1e-6) << log.name << " " << i;
      }
    }
  }
}

}  // namespace

TEST(KmlReadBack, GpsDataConverterFindsEveryPointAtItsPlace) {
  const QString gpsbabel = QStandardPaths::findExecutable("gpsbabel");
  if (gpsbabel.isEmpty()) GTEST_SKIP() << "gpsbabel is not installed";
  expectReadBack([&](const QString& file, bool track) { return readBack(gpsbabel, file, track ? "trkpt" : "wpt"); });
}

TEST(KmlReadBack, GisLibraryFindsEveryPointAtItsPlace) {
  const QString ogr2ogr = QStandardPaths::findExecutable("ogr2ogr");
  if (ogr2ogr.isEmpty()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
  // The document kind is ignored here: the reader's pattern takes both points and lines.
  expectReadBack([&](const QString& file, bool) { return readWithGis(ogr2ogr, file); });
}
