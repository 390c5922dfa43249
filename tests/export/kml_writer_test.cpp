/*
 * Loads small generated flight logs and checks the KML made from them: which rows become marks,
 * what the points and track documents contain, and which row range an export covers. Rows go
 * through logText and load into a store and a column table, and marks and document hand both to
 * the exporter with a range and settings. Golden cases compare the whole document byte for byte,
 * while other cases read it back through an XML reader or look for a passage. Marks are row
 * indices, and a range includes both of its ends.
 */
#include "core/utilities.h"
#include "export/kml_export.h"
#include "flight_log_generator.h"
#include "export/kml_writer.h"
#include "kml_fixture.h"
#include "support/decimal_comma_locale.h"
#include "support/test_env.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace kmltest;
using exporting::KmlSettings;
using exporting::RowRange;

namespace {

std::vector<int> marks(const Loaded& l, RowRange range, const KmlSettings& s) {
  return exporting::markRows(l.result.store, l.table, range, s);
}

// Writes into memory and returns the bytes. A failed write is recorded by EXPECT_TRUE without
// stopping the test, so the caller then goes on with whatever reached the buffer.
QByteArray document(const QString& logName, const Loaded& l, RowRange range, const KmlSettings& s) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(exporting::writeKml(buffer, logName, l.result.store, l.table, range, s).ok);
  return buffer.data();
}

// Parses the whole document; the error text when it is not well-formed.
QString xmlError(const QByteArray& doc) {
  // The reader reports its end after an error as well as after the last token, so the loop stops
  // at the first fault and hasError tells the two endings apart.
  QXmlStreamReader reader(doc);
  while (!reader.atEnd()) reader.readNext();
  return reader.hasError() ? reader.errorString() : QString();
}

// The texts of every element of that name, in order.
QStringList elements(const QByteArray& doc, const QString& name) {
  // readNext has to run before name is asked, as it moves the reader to the token being tested. A
  // matched element must hold text only: readElementText takes a child element as an error, which
  // ends the loop with the texts found so far.
  QStringList found;
  QXmlStreamReader reader(doc);
  while (!reader.atEnd())
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name) found << reader.readElementText();
  return found;
}

// Settings that pick marks by speed: the four arguments land in steps[2] to steps[5], slowest band
// first. The 3 and 10 before them belong to the fixed interval and the minimum distance, which
// these cases do not use.
KmlSettings speedRule(std::array<std::int16_t, 4> intervals) {
  KmlSettings s;
  s.exportType = 2;
  s.steps = {3, 10, intervals[0], intervals[1], intervals[2], intervals[3]};
  return s;
}

}  // namespace

TEST(KmlMarkPoints, FixedIntervalVisitsEveryNthRowAndTheLastStep) {
  const Loaded l = load(logText(straightRows(11)));
  KmlSettings s;
  s.steps[0] = 3;
  // Counting by 3 from row 0 gives 0, 3, 6, 9 and would next reach 12, so row 10 is not marked
  // just for being last. With 5 the count lands on 10 itself.
  EXPECT_EQ(marks(l, {0, 10}, s), (std::vector<int>{0, 3, 6, 9}));
  s.steps[0] = 5;
  EXPECT_EQ(marks(l, {0, 10}, s), (std::vector<int>{0, 5, 10}));
  // The count starts at the first row of the range, not at a multiple of the interval: 2, then 7,
  // and 12 lies beyond row 8.
  EXPECT_EQ(marks(l, {2, 8}, s), (std::vector<int>{2, 7}));
  // An interval below 1 would never advance: it is taken as 1.
  for (std::int16_t bad : {0, -4}) {
    s.steps[0] = bad;
    EXPECT_EQ(marks(l, {0, 3}, s), (std::vector<int>{0, 1, 2, 3})) << bad;
    EXPECT_EQ(exporting::loopStep(s), 1);
  }
}

// Each band includes its upper limit: 10 still takes the first interval and 10.01 the second, 25
// the second, 50 the third and 50.1 the fourth. Every row of a log has the same speed, so one
// interval holds throughout.
TEST(KmlMarkPoints, SpeedThresholdsPickTheirIntervals) {
  struct Case {
    double speed;
    int interval;
  };
  // Intervals 2, 3, 4, 5 for the four speed bands.
  for (const Case c :
       {Case{0, 2}, Case{10, 2}, Case{10.01, 3}, Case{25, 3}, Case{50, 4}, Case{50.1, 5}, Case{300, 5}}) {
    std::vector<Row> rows = straightRows(21);
    for (Row& r : rows) r.gpsSpeed = c.speed;
    const Loaded l = load(logText(rows));
    std::vector<int> expected;
    // The first mark falls on row interval - 1, as the rule counts rows before it marks. Interval
    // 3 gives 2, 5, 8, 11, 14, 17. The loop stops short of 20 because that row is added below as
    // the last one, and interval 3 would otherwise list it twice.
    for (int row = c.interval - 1; row < 20; row += c.interval) expected.push_back(row);
    expected.push_back(20);
    EXPECT_EQ(marks(l, {0, 20}, speedRule({2, 3, 4, 5})), expected) << c.speed;
  }
}

TEST(KmlMarkPoints, SpeedRuleMarksEveryThirdVisitedRowAndTheLastNotTheFirst) {
  std::vector<Row> rows = straightRows(11);
  for (Row& r : rows) r.gpsSpeed = 30;
  const Loaded l = load(logText(rows));
  // Speed 30 lies in the third band, interval 3. The other bands hold 9, which would give only
  // rows 8 and 10, so a wrong band shows at once.
  EXPECT_EQ(marks(l, {0, 10}, speedRule({9, 9, 3, 9})), (std::vector<int>{2, 5, 8, 10}));
}

TEST(KmlMarkPoints, GpsSpeedWinsOverAirspeedAndNoSpeedMarksEveryRow) {
  std::vector<Row> rows = straightRows(9);
  for (Row& r : rows) {
    r.gpsSpeed = 60;  // fourth band: every row
    r.airspeed = 5;   // first band: every fourth row
  }
  // The two speeds lead to different intervals, so the number of marks tells which column was
  // read: 1 for the GPS speed and 4 for the airspeed.
  const KmlSettings s = speedRule({4, 4, 4, 1});
  EXPECT_EQ(marks(load(logText(rows)), {0, 8}, s).size(), 9u);
  LogShape noGps;
  noGps.gpsSpeed = false;
  // Without the GPS column the airspeed of 5 counts four rows a mark: 3, 7, and then 8 as the last
  // row.
  EXPECT_EQ(marks(load(logText(rows, noGps)), {0, 8}, s), (std::vector<int>{3, 7, 8}));
  LogShape noSpeed = noGps;
  noSpeed.airspeed = false;
  // A missing speed is not the same as speed 0, which would fall in the first band and mark only
  // three of the nine rows.
  EXPECT_EQ(marks(load(logText(rows, noSpeed)), {0, 8}, s).size(), 9u);
}

TEST(KmlMarkPoints, SpeedIsReadWithThePointWhateverTheLocale) {
  USE_DECIMAL_COMMA_LOCALE();
  std::vector<Row> rows = straightRows(7);
  for (Row& r : rows) r.gpsSpeed = 12.5;  // second band: every second row
  const Loaded l = load(logText(rows));
  // The other bands have interval 9, longer than the seven rows, so a speed read into any of them
  // would leave row 6 as the only mark.
  EXPECT_EQ(marks(l, {0, 6}, speedRule({9, 2, 9, 9})), (std::vector<int>{1, 3, 5, 6}));
}

TEST(KmlMarkPoints, MinimumDistanceNeedsMoreThanTheStep) {
  std::vector<Row> rows(6);  // all on one spot, then a jump north of about 111 m, then back to it
  rows[3].lat = 41.501;
  rows[4].lat = 41.501;
  KmlSettings s;
  s.exportType = 1;
  s.steps[1] = 0;  // a row exactly 0 m from the last mark is no mark
  const Loaded l = load(logText(rows));
  // Rows 1 and 2 share the spot of mark 0 and row 4 that of mark 3. Distance is measured from the
  // last mark, not from the row before.
  EXPECT_EQ(marks(l, {0, 5}, s), (std::vector<int>{0, 3, 5}));
  // A thousandth of a degree of latitude is a little over 111 m, so the jump passes a step of 111
  // and fails one of 112.
  s.steps[1] = 111;
  EXPECT_EQ(marks(l, {0, 5}, s), (std::vector<int>{0, 3, 5}));
  s.steps[1] = 112;
  // Row 5 is back on the spot of mark 0, at no distance from it, yet it is marked because the last
  // row of the range is marked in any case.
  EXPECT_EQ(marks(l, {0, 5}, s), (std::vector<int>{0, 5}));
}

TEST(KmlPointsDocument, NamesFollowStartEndThenIdPoint) {
  const Loaded l = load(logText(straightRows(11)));
  struct Case {
    std::int16_t startEnd;
    std::int16_t namePoints;
    const char* idPoint;
    std::int16_t step;
    QStringList names;
  };
  // The four numbers and texts before the names are startEnd, namePoints, idPoint and the fixed
  // interval. START and END take the place of the id text on the first and last rows, and an
  // idPoint that names no column, such as "Nothing", falls back to the row number. With both
  // options off the points carry no name element at all.
  const Case cases[] = {
      {1, 1, "RPM", 5, {"START", " 45000", "END"}},  // RPM is 6 wide
      {1, 0, " ", 3, {"START"}},                     // the last visited row 9 is not the last row 10
      {0, 1, " ", 4, {" 1", " 5", " 9"}},            // row index + 1 after one blank
      {0, 1, "Nothing", 10, {" 1", " 11"}},
      {0, 0, "RPM", 5, {}},
  };
  for (const Case& c : cases) {
    KmlSettings s;
    s.startEnd = c.startEnd;
    s.namePoints = c.namePoints;
    s.idPoint = QString::fromLatin1(c.idPoint);
    s.steps[0] = c.step;
    // The document, the outer folder and the log's own folder each have a name before the first
    // point, so mid(3) leaves just the names of the points.
    EXPECT_EQ(elements(document("n", l, {0, 10}, s), "name").mid(3), c.names) << c.idPoint << c.step;
  }
  // The id column's text is the field reader's: right-aligned in the column's width.
  const Loaded narrow = load(logText(std::vector<Row>(2, Row{.rpm = "7"})));
  KmlSettings s;
  s.namePoints = 1;
  s.idPoint = "RPM";
  s.steps[0] = 1;
  // The expected blanks come from the width the loaded table gives RPM, column 2 after Date and
  // Time, so the check follows the column instead of a fixed number.
  EXPECT_EQ(
      elements(document("n", narrow, {0, 1}, s), "name").mid(3),
      (QStringList{QString(narrow.table[2].width - 1, ' ') + "7", QString(narrow.table[2].width - 1, ' ') + "7"}));
}

TEST(KmlPointsDocument, GoldenTwoRows) {
  std::vector<Row> rows(3);
  rows[0] = Row{.lon = -3.25, .lat = 40.5, .gpsHeight = 650, .rpm = "1000"};
  // Both coordinates are 0 here. The row is inside the range and the interval is 1, so only the
  // missing fix can keep it out of the document.
  rows[1] = Row{.lon = 0, .lat = 0};  // no fix: left out
  rows[2] = Row{.lon = -3.2, .lat = 40.55, .gpsHeight = 652.5, .rpm = "2000"};
  LogShape shape{.gpsSpeed = false, .airspeed = false, .gpsHeight = true, .baroAlt = false};
  // Not const, unlike in the other tests, because the column filters are changed after loading.
  Loaded l = load(logText(rows, shape));
  l.table[0].filter = "0";  // Date and Time hidden: not described
  l.table[1].filter = "0";
  KmlSettings s;
  s.steps[0] = 1;
  // Shows in the document as extrude 1 under each point.
  s.heightLines = 1;
  // Minutes follow from the decimal degrees: 3.25 is 3 degrees and 0.25 x 60 = 15 minutes, 40.55
  // gives 33. The height 652.5 stays whole in the description but is written as 652 in the
  // coordinates. Literals are split after \xBA because a hex escape takes in every hex digit that
  // follows, so the 15 would become part of it. Elements end their lines with CR LF, the
  // description with LF alone.
  const QByteArray expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<kml xmlns=\"http://earth.google.com/kml/2.0\"><Document><name>A&amp;B .kml</name><Style id=\"khStyle615\">"
      "<IconStyle id=\"khIconStyle616\"><Icon><href>root://icons/palette-3.png</href><x>224</x><w>32</w><h>32</h>"
      "</Icon></IconStyle></Style><Folder><name></name><open>1</open>\r\n"
      "<Folder><name>A&amp;B </name>\r\n"
      "<Placemark><description>RPM:  1000\nLongitude:003\xC2\xBA"
      "15.0000W\nLatitude: 40\xC2\xBA"
      "30.0000N\n"
      "GPS Height:       650\n</description><LookAt><longitude>-3.25</longitude><latitude>40.5</latitude>"
      "<range>3000</range><tilt>0</tilt><heading>0</heading></LookAt><styleUrl>root://styles#default</styleUrl>"
      "<Point><altitudeMode>absolute</altitudeMode><extrude>1</extrude><coordinates>-3.25,40.5,650</coordinates>"
      "</Point></Placemark>\r\n"
      "<Placemark><description>RPM:  2000\nLongitude:003\xC2\xBA"
      "12.0000W\nLatitude: 40\xC2\xBA"
      "33.0000N\n"
      "GPS Height:     652.5\n</description><LookAt><longitude>-3.2</longitude><latitude>40.55</latitude>"
      "<range>3000</range><tilt>0</tilt><heading>0</heading></LookAt><styleUrl>root://styles#default</styleUrl>"
      "<Point><altitudeMode>absolute</altitudeMode><extrude>1</extrude><coordinates>-3.2,40.55,652</coordinates>"
      "</Point></Placemark>\r\n"
      "</Folder>\r\n</Folder>\r\n</Document>\r\n</kml>\r\n";
  // The name is used twice, with .kml added for the document and as it stands for the folder. Its
  // trailing blank is kept and its ampersand escaped in both.
  const QByteArray doc = document("A&B ", l, {0, 2}, s);
  EXPECT_EQ(doc.toStdString(), expected.toStdString());
  EXPECT_EQ(xmlError(doc), "");
}

TEST(KmlPointsDocument, AltitudeFromBaroOrRelativeWithoutTheChannel) {
  std::vector<Row> rows(2);
  rows[0].baroAlt = "0.5";
  rows[1].baroAlt = "-0.25";
  KmlSettings s;
  s.steps[0] = 1;
  s.highType = 1;
  // highType 1 takes the height from BaroAlt. The zero before the decimal point is dropped, so 0.5
  // becomes .5 and -0.25 becomes -.25.
  EXPECT_EQ(elements(document("n", load(logText(rows)), {0, 1}, s), "coordinates"),
            (QStringList{"1.5,41.5,.5", "1.5,41.5,-.25"}));
  LogShape noBaro;
  noBaro.baroAlt = false;
  const QByteArray relative = document("n", load(logText(rows, noBaro)), {0, 1}, s);
  // Without the chosen column the third coordinate is left out, not written as 0, and the mode
  // turns to relative along with it.
  EXPECT_EQ(elements(relative, "coordinates"), (QStringList{"1.5,41.5", "1.5,41.5"}));
  EXPECT_EQ(elements(relative, "altitudeMode"), (QStringList{"relative", "relative"}));
  s.highType = 0;
  LogShape noGpsHeight;
  noGpsHeight.gpsHeight = false;
  EXPECT_EQ(elements(document("n", load(logText(rows, noGpsHeight)), {0, 1}, s), "altitudeMode"),
            (QStringList{"relative", "relative"}));
  EXPECT_EQ(exporting::altitudeText(1234.5678), "1234.5678");
  // Only a zero in front of a decimal point is dropped, so a plain 0 must not end up as an empty
  // text.
  EXPECT_EQ(exporting::altitudeText(0), "0");
}

// A recorder without the sensor writes the chosen height column empty: the points are relative,
// as without that column, instead of absolute at 0 m. A column with a number keeps today's bytes.
TEST(KmlPointsDocument, AnAltitudeColumnWithoutNumbersCountsAsAbsent) {
  struct Case {
    const char* name;
    std::int16_t highType;
    std::array<QByteArray, 2> heights;  // per row: BaroAlt, or GPS Height ("-" leaves it as the fixture writes it)
    QStringList coordinates;
  };
  const Case cases[] = {
      {"baro empty", 1, {"", ""}, {"1.5,41.5", "1.5,41.5"}},
      {"baro words", 1, {"n/a", " - "}, {"1.5,41.5", "1.5,41.5"}},
      {"baro on one row", 1, {"", "7"}, {"1.5,41.5,0", "1.5,41.5,7"}},
      {"baro zero", 1, {"0", "0"}, {"1.5,41.5,0", "1.5,41.5,0"}},
      {"gps height empty", 0, {"", ""}, {"1.5,41.5", "1.5,41.5"}},
      {"gps height on one row", 0, {"-", ""}, {"1.5,41.5,300", "1.5,41.5,0"}},
  };
  for (const Case& c : cases) {
    KmlSettings s;
    s.steps[0] = 1;
    s.highType = c.highType;
    // The log is put together by hand because these cases need height fields that are empty or
    // hold words.
    QByteArray text = "Date,Time,RPM,BaroAlt,Longitude,Latitude,GPS Height\r\n";
    for (int r = 0; r < 2; ++r) {
      const QByteArray& h = c.heights[std::size_t(r)];
      // The height column that is not chosen always holds a number, 12.5 or 300. A relative result
      // therefore also shows that the writer does not turn to the other column when the chosen one
      // is empty.
      const QByteArray baro = c.highType != 0 ? h : QByteArray("12.5");
      const QByteArray gps = c.highType == 0 && h != "-" ? h : QByteArray("300");
      // The degree sign is the single Latin-1 byte BA in the log. 001 degrees 30 minutes east
      // reads as 1.5 and 41 degrees 30 minutes north as 41.5.
      text += "01/06/21,10:00:0" + QByteArray::number(r) + ",45000," + baro +
              ",001\xBA"
              "30.0000E,41\xBA"
              "30.0000N," +
              gps + "\r\n";
    }
    // Both rows are exported together, since the column is judged as a whole: one number makes
    // every point absolute, and the row with an empty height then stands at 0.
    const QByteArray doc = document("n", load(text), {0, 1}, s);
    EXPECT_EQ(elements(doc, "coordinates"), c.coordinates) << c.name;
    // Two commas mean that a height follows longitude and latitude, so the expected mode comes
    // from the expected coordinates.
    const QString mode = c.coordinates[0].count(',') == 2 ? "absolute" : "relative";
    EXPECT_EQ(elements(doc, "altitudeMode"), (QStringList{mode, mode})) << c.name;
  }
}

TEST(KmlTrackDocument, GoldenWithItsStyleAndNoFixRowsLeftOut) {
  std::vector<Row> rows(4);
  rows[0] = Row{.lon = -3.25, .lat = 40.5, .gpsHeight = 650};
  // Only the latitude is 0 here: one zero coordinate is enough to leave the row out of the line.
  rows[1] = Row{.lon = -3.25, .lat = 0};
  rows[2] = Row{.lon = -3.2, .lat = 40.55, .gpsHeight = 651};
  rows[3] = Row{.lon = -3.1, .lat = 40.6, .gpsHeight = 652};
  const Loaded l = load(logText(rows));
  KmlSettings s;
  s.markPoints = 0;
  s.trackLines = 1;
  s.steps[0] = 7;  // the track visits every row: the fixed interval only steps the points document
  // Four lines come before the first position, and each position ends with two blanks and CR LF;
  // the comparison with the readers' texts further down counts on both. The line colour ff0000ff
  // is opaque red, read as aabbggrr, whatever the style's id says.
  const QByteArray expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\"> <Document><name>Flight &lt;1&gt;</name>\r\n"
      " <Style id=\"yellowLineGreenPoly\"><LineStyle><color>ff0000ff</color><width>4</width></LineStyle>"
      "<PolyStyle><color>000000ff</color></PolyStyle></Style><Placemark><name>Flight &lt;1&gt;</name>"
      "<description>   </description><styleUrl>#yellowLineGreenPoly</styleUrl><LineString>"
      "<tessellate>1</tessellate><altitudeMode>absolute</altitudeMode>\r\n"
      "<coordinates> \r\n"
      "-3.25,40.5,650  \r\n"
      "-3.2,40.55,651  \r\n"
      "-3.1,40.6,652  \r\n"
      "</coordinates></LineString> </Placemark></Document> </kml>\r\n";
  s.exportType = 1;
  const QByteArray doc = document("Flight <1>", l, {0, 3}, s);
  EXPECT_EQ(doc.toStdString(), expected.toStdString());
  EXPECT_EQ(xmlError(doc), "");
}

TEST(KmlDocuments, KindFollowsTheTwoOptionsAndOddTextStaysWellFormed) {
  KmlSettings s;
  EXPECT_EQ(exporting::kmlKind(s), exporting::KmlKind::Points);
  // With both options set the points document wins, so the track is written only when markPoints
  // is off and trackLines is on.
  s.trackLines = 1;
  EXPECT_EQ(exporting::kmlKind(s), exporting::KmlKind::Points);
  s.markPoints = 0;
  EXPECT_EQ(exporting::kmlKind(s), exporting::KmlKind::Track);
  // Neither option set (a hand-edited store): the default points document, never an empty file.
  s.trackLines = 0;
  EXPECT_EQ(exporting::kmlKind(s), exporting::KmlKind::Points);
  const Loaded plain = load(logText(straightRows(2)));
  KmlSettings points = s;
  points.markPoints = 1;
  const QByteArray neither = document("n", plain, {0, 1}, s);
  EXPECT_EQ(xmlError(neither), "");
  EXPECT_GT(neither.count("<Placemark>"), 0);
  EXPECT_EQ(neither, document("n", plain, {0, 1}, points));

  // Control bytes, markup and Latin-1 letters in the fields and the names.
  std::vector<Row> rows = straightRows(3);
  // Holds markup, a control byte that XML 1.0 does not allow, and E9, which is é in Latin-1.
  rows[1].rpm = "<b>&\x01\xE9";
  const Loaded odd = load(logText(rows));
  KmlSettings named;
  named.steps[0] = 1;
  named.namePoints = 1;
  named.idPoint = "RPM";
  const QByteArray doc = document(QString::fromUtf8("Vol d'été & <2>"), odd, {0, 2}, named);
  EXPECT_EQ(xmlError(doc), "");
  const QStringList names = elements(doc, "name");
  // Three heading names come first and then one for each row, so index 3 + 1 is the point of row
  // 1. The size is asserted first because the next line indexes the list.
  ASSERT_GT(names.size(), 3 + 1);
  // The markup comes back unchanged after parsing, the control byte has become a question mark and
  // E9 has become é.
  EXPECT_TRUE(names[3 + 1].endsWith(QString::fromUtf8("<b>&?é")));
  KmlSettings track = named;
  track.markPoints = 0;
  track.trackLines = 1;
  EXPECT_EQ(xmlError(document(QString::fromUtf8("Vol d'été & <2>"), odd, {0, 2}, track)), "");
}

TEST(KmlDocuments, NumbersKeepThePointUnderADecimalCommaLocale) {
  USE_DECIMAL_COMMA_LOCALE();
  std::vector<Row> rows(2);
  rows[0] = Row{.lon = -3.25, .lat = 40.5, .gpsHeight = 652.5, .baroAlt = "0.5"};
  rows[1] = Row{.lon = 2.16872333333333, .lat = 41.390945, .gpsHeight = 310, .baroAlt = "-12.75"};
  const Loaded l = load(logText(rows));
  KmlSettings points;
  points.steps[0] = 1;
  const QByteArray pointsDoc = document("n", l, {0, 1}, points);
  // Commas also separate the coordinates, so a decimal comma would turn -3.25,40.5 into four
  // numbers that still look like a valid list.
  EXPECT_EQ(elements(pointsDoc, "coordinates"), (QStringList{"-3.25,40.5,652", "2.16872333333333,41.390945,310"}));
  EXPECT_EQ(elements(pointsDoc, "longitude"), (QStringList{"-3.25", "2.16872333333333"}));
  points.highType = 1;
  EXPECT_EQ(elements(document("n", l, {0, 1}, points), "coordinates"),
            (QStringList{"-3.25,40.5,.5", "2.16872333333333,41.390945,-12.75"}));
  KmlSettings track = points;
  track.markPoints = 0;
  track.trackLines = 1;
  // The settings were copied after points had switched to BaroAlt, so the height has to be set
  // back to the GPS column.
  track.highType = 0;
  EXPECT_TRUE(document("n", l, {0, 1}, track).contains("\r\n-3.25,40.5,652  \r\n2.16872333333333,41.390945,310  \r\n"));
}

TEST(KmlRange, ZoomWinsOverWindowModeWhichWinsOverTheWholeLog) {
  using exporting::exportRange;
  const session::FramePositions frames{100.5, 899.5};
  // Compares the two ends of the ranges, as row indices.
  auto same = [](RowRange a, RowRange b) { return a.first == b.first && a.last == b.last; };
  EXPECT_TRUE(same(exportRange(1001, session::RowSpan{200, 300}, frames), {200, 300}));
  EXPECT_TRUE(same(exportRange(1001, std::nullopt, frames), {100, 900}));  // halves to even
  EXPECT_TRUE(same(exportRange(1001, std::nullopt, std::nullopt), {0, 1000}));
  // A zoom span reaching outside the log is cut to its rows: -3 becomes 0 and 70 becomes 49, the
  // last of 50 rows.
  EXPECT_TRUE(same(exportRange(50, session::RowSpan{-3, 70}, std::nullopt), {0, 49}));
  // An empty log gives a last row below the first, so a loop from first to last runs no times.
  EXPECT_TRUE(same(exportRange(0, std::nullopt, std::nullopt), {0, -1}));
}

TEST(KmlDocuments, NumbersAreTheCoordinateReadersTexts) {
  // Many positions and heights of every shape: the documents' own number writing must give the
  // very texts of the readers.
  samples::FlightLogOptions options;
  options.rows = 4000;
  options.seed = 3;
  options.fieldLat = -0.0004;  // near the equator and the meridian: tiny and negative values
  options.fieldLon = -0.0007;
  const Loaded l = load(QByteArray::fromStdString(samples::flightLogText(options)));
  const logdata::LogStore& store = l.result.store;
  KmlSettings track;
  track.markPoints = 0;
  track.trackLines = 1;
  track.steps[0] = 1;
  const QByteArray doc = document("n", l, {0, store.rowCount() - 1}, track);
  // Builds the expected lines from the store's own readers, leaving out rows with a zero
  // coordinate as the track does, so both lists stay in step.
  QStringList expected;
  for (int r = 0; r < store.rowCount(); ++r) {
    const QString x = store.coordinate(r, 'X');
    const QString y = store.coordinate(r, 'Y');
    if (core::leadingNumber(x) == 0 || core::leadingNumber(y) == 0) continue;
    expected << x + "," + y + "," + store.coordinate(r, 'Z') + "  ";
  }
  // Makes sure that enough rows have a fix, as two short or empty lists would agree without
  // proving much.
  ASSERT_GT(expected.size(), 1000);
  const QList<QByteArray> lines = doc.split('\n');
  QStringList written;
  // Positions start at line index 4. Splitting at LF leaves the CR at the end of each line, which
  // chopped removes. The bound on lines.size() lets a document that is too short fail the size
  // check below instead of being read past its end.
  for (int i = 4; i < 4 + expected.size() && i < lines.size(); ++i) written << QString::fromLatin1(lines[i]).chopped(1);
  ASSERT_EQ(written.size(), expected.size());
  for (int i = 0; i < written.size(); ++i)
    if (written[i] != expected[i]) {
      // One difference is enough: a shifted line would otherwise report thousands.
      ADD_FAILURE() << "line " << i << ": " << written[i].toStdString() << " instead of " << expected[i].toStdString();
      break;
    }
  // The pattern drops a leading zero and keeps the sign, so 0.1 is expected as .1, while -7 has no
  // such zero and stays as it is.
  for (double v : {1e-7, -2.5e-6, 0.1, 123456789.123456789, 1e15, 1e16, -7.0, 3.14159265358979311})
    EXPECT_EQ(exporting::altitudeText(v), core::shortestDecimal(v).replace(QRegularExpression("^(-?)0\\."), "\\1."))
        << v;
}

TEST(KmlTrackDocument, ColouredByAChannelItIsOneLineARunInEachBandJoinedEndToEnd) {
  // RPM 1000..5000 over the rows (the fixless row holds the highest): bands 0, 4, 4 and 8.
  std::vector<Row> rows(5);
  rows[0] = Row{.lon = -3.25, .lat = 40.5, .gpsHeight = 650, .rpm = "1000"};
  // Has no latitude, so it draws no point, but its RPM still sets the top of the ramp.
  rows[1] = Row{.lon = -3.25, .lat = 0, .rpm = "5000"};
  rows[2] = Row{.lon = -3.2, .lat = 40.55, .gpsHeight = 651, .rpm = "2000"};
  rows[3] = Row{.lon = -3.15, .lat = 40.58, .gpsHeight = 651, .rpm = "2100"};
  rows[4] = Row{.lon = -3.1, .lat = 40.6, .gpsHeight = 652, .rpm = "3000"};
  const Loaded l = load(logText(rows));
  KmlSettings s;
  s.markPoints = 0;
  s.trackLines = 1;
  s.exportType = 1;  // every row (the fixed interval would step the rows)
  const QByteArray plain = document("Flight", l, {0, 4}, s);
  // An empty, a blank and an unknown channel name must each give the same bytes as no colouring.
  for (const char* none : {"", "  ", "NoSuchChannel"}) {
    s.trackColour = QLatin1String(none);
    EXPECT_EQ(document("Flight", l, {0, 4}, s), plain) << "a colour by \"" << none << "\" is the plain line";
  }
  s.trackColour = QStringLiteral("RPM");
  const QByteArray doc = document("Flight", l, {0, 4}, s);
  EXPECT_EQ(xmlError(doc), "");
  EXPECT_EQ(elements(doc, "Folder").size(), 1);
  EXPECT_TRUE(doc.contains("<Folder><name>RPM 1000 - 5000</name>"));
  // The ramp's ends: blue and red, as aabbggrr.
  EXPECT_TRUE(doc.contains("<Style id=\"band0\"><LineStyle><color>ffff0000</color>"));
  EXPECT_TRUE(doc.contains("<Style id=\"band15\"><LineStyle><color>ff0000ff</color>"));
  // 2000 lies a quarter of the way from 1000 to 5000 and 2100 just above, so both fall in band 4
  // and share one line. 3000 is halfway, in band 8.
  EXPECT_EQ(elements(doc, "styleUrl"), (QStringList{"#band0", "#band4", "#band8"}));
  QStringList runs;
  // simplified turns the line ends and double blanks between positions into single blanks.
  for (const QString& c : elements(doc, "coordinates")) runs << c.simplified();
  // Each run after the first starts with the last position of the run before it, so the line has
  // no gap where the colour changes. The first run has nothing before it and holds one position.
  EXPECT_EQ(runs, (QStringList{"-3.25,40.5,650", "-3.25,40.5,650 -3.2,40.55,651 -3.15,40.58,651",
                               "-3.15,40.58,651 -3.1,40.6,652"}));
  // The range decides the ramp: without the fixless row, 1000..3000.
  EXPECT_TRUE(document("Flight", l, {2, 4}, s).contains("<Folder><name>RPM 2000 - 3000</name>"));
  // The points document is not coloured.
  s.markPoints = 1;
  s.trackLines = 0;
  const QByteArray points = document("Flight", l, {0, 4}, s);
  // The document above was written with RPM still chosen; clearing the channel must not change a
  // byte of it.
  s.trackColour.clear();
  EXPECT_EQ(document("Flight", l, {0, 4}, s), points);
}
