/*
 * Checks the GPX export by writing a log to memory and reading the bytes back as XML. Rows from
 * the fixture, or raw log text where a test needs odd dates and times, are loaded into a Loaded.
 * gpxOf writes a range of its rows and readGpx turns the document into a Track. The tests compare
 * that track with texts made from the store's own coordinates, or with literal heights, times and
 * names.
 */
#include "core/utilities.h"
#include "export/gpx_writer.h"
#include "kml_fixture.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using kmltest::load;
using kmltest::Loaded;
using kmltest::logText;
using kmltest::Row;
using kmltest::straightRows;

// The GPX tests' logs: the recorder's columns without the speeds.
constexpr kmltest::LogShape kNoSpeeds{.gpsSpeed = false, .airspeed = false};

// Values stay as text so that the exact digits are compared. An empty optional means the element
// is missing, which differs from an element without content.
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
      // Cleared at each opening tag, so at the closing tag of a leaf element the text holds that
      // element's content alone.
      text.clear();
      if (xml.name() == u"trkseg") ++track.segments;
      if (xml.name() == u"trkpt")
        track.points.push_back(
            {xml.attributes().value("lat").toString(), xml.attributes().value("lon").toString(), {}, {}});
    } else if (token == QXmlStreamReader::Characters) {
      // The reader may deliver one text in several pieces, for example around an entity such as
      // &amp;, so they are joined.
      text += xml.text();
    } else if (token == QXmlStreamReader::EndElement) {
      if (xml.name() == u"name") track.name = text;
      // Heights and times go to the point opened last, so these elements must come inside a trkpt.
      if (xml.name() == u"ele") track.points.back().ele = text;
      if (xml.name() == u"time") track.points.back().time = text;
    }
  }
  // atEnd() also becomes true on a parse error, so the loop stops there and the error has to be
  // checked separately.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return track;
}

// Both ends of the range count: {0, 5} covers six rows. A highType of 0 takes the heights from the
// GPS and 1 from the barometric altitude.
QByteArray gpxOf(const Loaded& l, exporting::RowRange range, int highType, const QString& name = "Flight") {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(exporting::writeGpx(buffer, name, l.result.store, l.table, range, highType).ok);
  return buffer.data();
}

TEST(GpxWriter, OnePointPerFixInOrderWithTheCoordinateReadersTexts) {
  // The coordinate reader writes core::shortestDecimal's text: up to 15 significant digits, "." always.
  std::vector<Row> rows = straightRows(6);
  // A zero in either coordinate is enough to make the row count as having no fix; row 4 tests the
  // latitude.
  rows[2].lon = 0;  // no fix: left out
  rows[4].lat = 0;
  rows[5].lon = -3.25;
  rows[5].lat = -12.5;
  const Loaded l = load(logText(rows, kNoSpeeds));
  const Track t = readGpx(gpxOf(l, {0, 5}, 0));
  EXPECT_EQ(t.name, "Flight");
  EXPECT_EQ(t.segments, 1);
  ASSERT_EQ(t.points.size(), 4u);
  // Of rows 0 to 5, rows 2 and 4 drop out, which leaves these four in their order.
  const int expectedRows[] = {0, 1, 3, 5};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(t.points[i].lat, core::shortestDecimal(l.result.store.latitude(expectedRows[i])));
    EXPECT_EQ(t.points[i].lon, core::shortestDecimal(l.result.store.longitude(expectedRows[i])));
  }
  EXPECT_EQ(t.points[3].lat.left(1), "-");
}

TEST(GpxWriter, RangeLimitsThePoints) {
  const Loaded l = load(logText(straightRows(10), kNoSpeeds));
  const Track t = readGpx(gpxOf(l, {3, 6}, 0));
  ASSERT_EQ(t.points.size(), 4u);
  EXPECT_EQ(t.points.front().lat, core::shortestDecimal(l.result.store.latitude(3)));
  // A range that ends before it starts gives a document without points, and readGpx still requires
  // it to be well-formed.
  EXPECT_EQ(readGpx(gpxOf(l, {0, -1}, 0)).points.size(), 0u);
}

TEST(GpxWriter, ElevationFromTheChannelHighTypePicks) {
  std::vector<Row> rows = straightRows(3);
  // The GPS height differs from the fixture's barometric 12.5, so a mix-up of the two channels
  // shows.
  rows[0].gpsHeight = 312.4;
  rows[1].baroAlt = "";  // no value: no <ele>
  rows[2].baroAlt = "-7.25";
  const Loaded l = load(logText(rows, kNoSpeeds));
  const Track gps = readGpx(gpxOf(l, {0, 2}, 0));
  ASSERT_EQ(gps.points.size(), 3u);
  EXPECT_EQ(gps.points[0].ele, "312.4");
  const Track baro = readGpx(gpxOf(l, {0, 2}, 1));
  ASSERT_EQ(baro.points.size(), 3u);
  EXPECT_EQ(baro.points[0].ele, "12.5");
  EXPECT_FALSE(baro.points[1].ele.has_value());
  EXPECT_EQ(baro.points[2].ele, "-7.25");

  // With neither height column in the log, both values of highType must leave the element out.
  kmltest::LogShape noHeights = kNoSpeeds;
  noHeights.gpsHeight = false;
  noHeights.baroAlt = false;
  const Loaded bare = load(logText(straightRows(2), noHeights));
  for (int highType : {0, 1})
    for (const Point& p : readGpx(gpxOf(bare, {0, 1}, highType)).points) EXPECT_FALSE(p.ele.has_value());
}

// The literals break after each \xBA because a hex escape takes in all hex digits that follow, and
// the minutes start with digits.
TEST(GpxWriter, TimesInUtcFromDateAndTimeAcrossMidnight) {
  // Recorder time is GPS time: written as UTC. The date stays while the clock passes midnight.
  const QByteArray text =
      "Date,Time,Longitude,Latitude\r\n"
      "31/12/21,23:59:59,001\xBA"
      "30.0000E,41\xBA"
      "30.0000N\r\n"
      "31/12/21,00:00:00.5,001\xBA"
      "30.0000E,41\xBA"
      "30.0600N\r\n"
      "31/12/21,bad,001\xBA"
      "30.0000E,41\xBA"
      "30.1200N\r\n"
      "xx,10:00:00,001\xBA"
      "30.0000E,41\xBA"
      "30.1800N\r\n";
  const Loaded l = load(text);
  const Track t = readGpx(gpxOf(l, {0, 3}, 0));
  ASSERT_EQ(t.points.size(), 4u);
  EXPECT_EQ(t.points[0].time, "2021-12-31T23:59:59Z");
  // The clock falls from 23:59:59 to 00:00:00.5 under the same date, so the day moves on from 31
  // December to 1 January.
  EXPECT_EQ(t.points[1].time, "2022-01-01T00:00:00.500Z");
  EXPECT_FALSE(t.points[2].time.has_value());
  // An unreadable date takes the last readable one, as the log's clock does.
  EXPECT_EQ(t.points[3].time, "2022-01-01T10:00:00Z");

  // Without any readable date the day is unknown: no time at all.
  const QByteArray noDate =
      "Date,Time,Longitude,Latitude\r\n-,10:00:00,001\xBA"
      "30.0000E,41\xBA"
      "30.0000N\r\n";
  const Track undated = readGpx(gpxOf(load(noDate), {0, 0}, 0));
  ASSERT_EQ(undated.points.size(), 1u);
  EXPECT_FALSE(undated.points[0].time.has_value());
}

TEST(GpxWriter, NameIsEscapedAndTrimmed) {
  const Loaded l = load(logText(straightRows(1), kNoSpeeds));
  ASSERT_EQ(readGpx(gpxOf(l, {0, 0}, 0)).points.size(), 1u);
  const QByteArray bytes = gpxOf(l, {0, 0}, 0, QString::fromUtf8("  A&B <ñ> \"x\"  "));
  // The reader undoes the escaping, so the name comes back as given, without its outer spaces; a
  // raw & or < would have been a parse error.
  EXPECT_EQ(readGpx(bytes).name, QString::fromUtf8("A&B <ñ> \"x\""));
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\""));
}

}  // namespace
