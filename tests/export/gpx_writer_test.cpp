#include "export/gpx_writer.h"
#include "logdata/log_loader.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// A fix as the recorder writes it: degrees, the degree sign (0xBA), minutes, hemisphere.
QByteArray coordinateField(double degrees, bool longitude) {
  const double a = std::fabs(degrees);
  const int d = int(a);
  const QByteArray minutes = QByteArray::number((a - d) * 60.0, 'f', 4).rightJustified(7, '0');
  const char hemisphere = longitude ? (degrees < 0 ? 'W' : 'E') : (degrees < 0 ? 'S' : 'N');
  return QByteArray::number(d).rightJustified(longitude ? 3 : 2, '0') + '\xBA' + minutes + hemisphere;
}

struct Row {
  double lon = 1.5;
  double lat = 41.5;
  double gpsHeight = 300;
  QByteArray baroAlt = "12.5";
};

struct LogShape {
  bool gpsHeight = true;
  bool baroAlt = true;
};

QByteArray logText(const std::vector<Row>& rows, const LogShape& shape = {}) {
  QByteArray text = "Date,Time,RPM";
  if (shape.baroAlt) text += ",BaroAlt";
  text += ",Longitude,Latitude";
  if (shape.gpsHeight) text += ",GPS Height";
  text += "\r\n";
  int second = 0;
  for (const Row& r : rows) {
    text += "01/06/21,10:" + QByteArray::number(second / 60).rightJustified(2, '0') + ':' +
            QByteArray::number(second % 60).rightJustified(2, '0') + ",45000";
    ++second;
    if (shape.baroAlt) text += "," + r.baroAlt;
    text += "," + (r.lon == 0 ? QByteArray("000\xBA" "00.0000E") : coordinateField(r.lon, true));
    text += "," + (r.lat == 0 ? QByteArray("00\xBA" "00.0000N") : coordinateField(r.lat, false));
    if (shape.gpsHeight) text += "," + QByteArray::number(r.gpsHeight);
    text += "\r\n";
  }
  return text;
}

std::vector<Row> straightRows(int n) {
  std::vector<Row> rows(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) rows[std::size_t(i)].lat = 41.5 + i * 0.001;
  return rows;
}

struct Loaded {
  logdata::ColumnTable table;
  logdata::LoadResult result;
};

Loaded load(const QByteArray& bytes) {
  Loaded l;
  l.result = logdata::loadLogBytes(bytes, l.table, QStringLiteral("test.txt"));
  EXPECT_TRUE(l.result.ok) << l.result.errorText.toStdString();
  return l;
}

// The coordinate reader's text of a value: up to 15 significant digits, "." always.
QString readerText(double degrees) {
  char buf[40];
  return QString::fromLatin1(buf, std::to_chars(buf, buf + sizeof buf, degrees, std::chars_format::general, 15).ptr - buf);
}

struct Point {
  QString lat, lon;
  std::optional<QString> ele, time;
};

struct Track {
  QString name;
  std::vector<Point> points;
  int segments = 0;
};

// The document as a GPX reader sees it (and that it is well-formed XML).
Track readGpx(const QByteArray& bytes) {
  Track track;
  QXmlStreamReader xml(bytes);
  QString text;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      text.clear();
      if (xml.name() == u"trkseg") ++track.segments;
      if (xml.name() == u"trkpt")
        track.points.push_back({xml.attributes().value("lat").toString(), xml.attributes().value("lon").toString(), {}, {}});
    } else if (token == QXmlStreamReader::Characters) {
      text += xml.text();
    } else if (token == QXmlStreamReader::EndElement) {
      if (xml.name() == u"name") track.name = text;
      if (xml.name() == u"ele") track.points.back().ele = text;
      if (xml.name() == u"time") track.points.back().time = text;
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return track;
}

QByteArray gpxOf(const Loaded& l, exporting::RowRange range, int highType, const QString& name = "Flight") {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(exporting::writeGpx(buffer, name, l.result.store, l.table, range, highType).ok);
  return buffer.data();
}

TEST(GpxWriter, OnePointPerFixInOrderWithTheCoordinateReadersTexts) {
  std::vector<Row> rows = straightRows(6);
  rows[2].lon = 0;  // no fix: left out
  rows[4].lat = 0;
  rows[5].lon = -3.25;
  rows[5].lat = -12.5;
  const Loaded l = load(logText(rows));
  const Track t = readGpx(gpxOf(l, {0, 5}, 0));
  EXPECT_EQ(t.name, "Flight");
  EXPECT_EQ(t.segments, 1);
  ASSERT_EQ(t.points.size(), 4u);
  const int expectedRows[] = {0, 1, 3, 5};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(t.points[i].lat, readerText(l.result.store.latitude(expectedRows[i])));
    EXPECT_EQ(t.points[i].lon, readerText(l.result.store.longitude(expectedRows[i])));
  }
  EXPECT_EQ(t.points[3].lat.left(1), "-");
}

TEST(GpxWriter, RangeLimitsThePoints) {
  const Loaded l = load(logText(straightRows(10)));
  const Track t = readGpx(gpxOf(l, {3, 6}, 0));
  ASSERT_EQ(t.points.size(), 4u);
  EXPECT_EQ(t.points.front().lat, readerText(l.result.store.latitude(3)));
  EXPECT_EQ(readGpx(gpxOf(l, {0, -1}, 0)).points.size(), 0u);
}

TEST(GpxWriter, ElevationFromTheChannelHighTypePicks) {
  std::vector<Row> rows = straightRows(3);
  rows[0].gpsHeight = 312.4;
  rows[1].baroAlt = "";  // no value: no <ele>
  rows[2].baroAlt = "-7.25";
  const Loaded l = load(logText(rows));
  const Track gps = readGpx(gpxOf(l, {0, 2}, 0));
  ASSERT_EQ(gps.points.size(), 3u);
  EXPECT_EQ(gps.points[0].ele, "312.4");
  const Track baro = readGpx(gpxOf(l, {0, 2}, 1));
  ASSERT_EQ(baro.points.size(), 3u);
  EXPECT_EQ(baro.points[0].ele, "12.5");
  EXPECT_FALSE(baro.points[1].ele.has_value());
  EXPECT_EQ(baro.points[2].ele, "-7.25");

  LogShape noHeights;
  noHeights.gpsHeight = false;
  noHeights.baroAlt = false;
  const Loaded bare = load(logText(straightRows(2), noHeights));
  for (int highType : {0, 1})
    for (const Point& p : readGpx(gpxOf(bare, {0, 1}, highType)).points) EXPECT_FALSE(p.ele.has_value());
}

TEST(GpxWriter, TimesInUtcFromDateAndTimeAcrossMidnight) {
  // Recorder time is GPS time: written as UTC. The date stays while the clock passes midnight.
  const QByteArray text =
      "Date,Time,Longitude,Latitude\r\n"
      "31/12/21,23:59:59,001\xBA" "30.0000E,41\xBA" "30.0000N\r\n"
      "31/12/21,00:00:00.5,001\xBA" "30.0000E,41\xBA" "30.0600N\r\n"
      "31/12/21,bad,001\xBA" "30.0000E,41\xBA" "30.1200N\r\n"
      "xx,10:00:00,001\xBA" "30.0000E,41\xBA" "30.1800N\r\n";
  const Loaded l = load(text);
  const Track t = readGpx(gpxOf(l, {0, 3}, 0));
  ASSERT_EQ(t.points.size(), 4u);
  EXPECT_EQ(t.points[0].time, "2021-12-31T23:59:59Z");
  EXPECT_EQ(t.points[1].time, "2022-01-01T00:00:00.500Z");
  EXPECT_FALSE(t.points[2].time.has_value());
  // An unreadable date takes the last readable one, as the log's clock does.
  EXPECT_EQ(t.points[3].time, "2022-01-01T10:00:00Z");

  // Without any readable date the day is unknown: no time at all.
  const QByteArray noDate = "Date,Time,Longitude,Latitude\r\n-,10:00:00,001\xBA" "30.0000E,41\xBA" "30.0000N\r\n";
  const Track undated = readGpx(gpxOf(load(noDate), {0, 0}, 0));
  ASSERT_EQ(undated.points.size(), 1u);
  EXPECT_FALSE(undated.points[0].time.has_value());
}

TEST(GpxWriter, NameIsEscapedAndTrimmed) {
  const Loaded l = load(logText(straightRows(1)));
  ASSERT_EQ(readGpx(gpxOf(l, {0, 0}, 0)).points.size(), 1u);
  const QByteArray bytes = gpxOf(l, {0, 0}, 0, QString::fromUtf8("  A&B <ñ> \"x\"  "));
  EXPECT_EQ(readGpx(bytes).name, QString::fromUtf8("A&B <ñ> \"x\""));
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\""));
}

}  // namespace
