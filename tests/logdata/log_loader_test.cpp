// Loading logs: header search, line ends, rows, minimum and maximum, first fix and track box.
#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/options.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "log_test_helpers.h"
#include "logdata/coordinate_reader.h"
#include "logdata/log_loader.h"
#include "support/test_env.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using logdata::ColumnTable;
using logdata::LoadError;
using logdata::LoadResult;
using logtest::crlfLog;
using logtest::latin1;
using logtest::load;

namespace {

const char* const kExampleHeader = "Date,Time,RPM,Longitude,Latitude";

// The second row is higher in RPM, longitude and latitude, so the first row holds every minimum
// and the second every maximum the tests expect.
QByteArray exampleLog() {
  return latin1(
      "Date,Time,RPM,Longitude,Latitude\r\n"
      "01/01/15,10:00:01,60000,002º10.1234E,41º23.4567N\r\n"
      "01/01/15,10:00:02,65000,002º10.2000E,41º23.5000N\r\n");
}

TEST(LogLoader, TwoLineExampleGivesRowsStatisticsAndExactHiddenRows) {
  ColumnTable table;
  const LoadResult r = load(exampleLog(), table);
  ASSERT_TRUE(r.ok) << r.errorText.toStdString();
  EXPECT_EQ(r.error, LoadError::None);
  EXPECT_EQ(r.rowCount, 2);
  EXPECT_EQ(r.store.rowCount(), 2);
  // 10.1234 minutes are 0.168723333... degrees; the text keeps 15 significant digits. The latitude
  // 41 + 23.4567 / 60 ends by itself at 41.390945.
  EXPECT_EQ(r.store.firstLon(), QStringLiteral("2.16872333333333"));
  EXPECT_EQ(r.store.firstLat(), QStringLiteral("41.390945"));
  EXPECT_EQ(table[2].maximum, QStringLiteral("65000"));
  EXPECT_EQ(table[2].minimum, QStringLiteral("60000"));
  // Columns that are not graphable keep "0".
  EXPECT_EQ(table[0].maximum, QStringLiteral("0"));
  EXPECT_EQ(table[3].minimum, QStringLiteral("0"));
  // Each field is set to the right in its column, of width 8, 8, 6, 12 and 12 here, and two blanks
  // follow. That is why the five-digit RPM and the latitude with its two-digit degrees start with
  // an extra blank.
  const QString expected = QString::fromUtf8("01/01/15  10:00:01   60000  002º10.1234E   41º23.4567N  ");
  EXPECT_EQ(r.store.hiddenRow(0), expected);
  // No column is filtered out, so the visible row equals the hidden one.
  EXPECT_EQ(r.store.visibleRow(0), expected);
  EXPECT_EQ(r.store.field(2, 1), QStringLiteral(" 65000"));
  // 2 + 10.2000 / 60 is exactly 2.17 as text, without trailing zeros.
  EXPECT_EQ(r.store.coordinate(1, 'X'), QStringLiteral("2.17"));
  // An axis other than X or Y gives the same "0" as a missing fix.
  EXPECT_EQ(r.store.coordinate(0, 'Z'), QStringLiteral("0"));
  EXPECT_EQ(r.store.rawLine(0), latin1("01/01/15,10:00:01,60000,002º10.1234E,41º23.4567N"));
  // The header bytes include their line end.
  EXPECT_EQ(r.store.headerBytes(), QByteArray("Date,Time,RPM,Longitude,Latitude\r\n"));
  EXPECT_EQ(r.store.lineEnd(), QByteArray("\r\n"));
  const logdata::TrackBounds& b = r.store.bounds();
  EXPECT_TRUE(b.valid);
  EXPECT_DOUBLE_EQ(b.minLon, 2 + 10.1234 / 60);
  EXPECT_DOUBLE_EQ(b.maxLon, 2 + 10.2 / 60);
  EXPECT_DOUBLE_EQ(b.minLat, 41 + 23.4567 / 60);
  EXPECT_DOUBLE_EQ(b.maxLat, 41 + 23.5 / 60);
  EXPECT_EQ(r.store.series(2).values(), (std::vector<float>{60000.0f, 65000.0f}));
  EXPECT_TRUE(r.store.series(0).empty());
  EXPECT_EQ(r.warningCount, 0);
}

TEST(LogLoader, HeaderIsTheFirstOfTenLinesStartingWithDate) {
  struct Case {
    const char* name;
    QByteArray bytes;
    int rows;
    int dataStart;  // bytes before the first data line
  };
  const QByteArray data = "01/01/15,10:00:01,60000\r\n01/01/15,10:00:02,61000\r\n";
  // The third line starts with a blank and a small "d"; either one is enough to keep it from being
  // the header.
  QByteArray preamble3 = "Recorder v2\r\nSerial 42\r\n date is not a header\r\n";
  // Nine lines put the header on line ten, the last one searched.
  QByteArray preamble9;
  for (int k = 0; k < 9; ++k) preamble9 += "x\r\n";
  const QByteArray header = "Date,Time,RPM\r\n";
  // The search stops at its first match, so a second "Date" line counts as a row: 1 + 2 = 3. The
  // match is on the first four letters, so "Dates" passes; that header is 9 characters and a CR
  // LF, 11 bytes.
  const Case cases[] = {
      {"first line", header + data, 2, static_cast<int>(header.size())},
      {"three preamble lines", preamble3 + header + data, 2, static_cast<int>((preamble3 + header).size())},
      {"header on line ten", preamble9 + header + data, 2, static_cast<int>((preamble9 + header).size())},
      {"second Date line is data", header + "Date,Time,RPM\r\n" + data, 3, static_cast<int>(header.size())},
      {"Dates counts", "Dates,RPM\r\n1,2\r\n", 1, 11},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ColumnTable table;
    const LoadResult r = load(k.bytes, table);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.rowCount, k.rows);
    // The stored header bytes start at the beginning of the file, so the preamble lines are part
    // of them.
    EXPECT_EQ(r.store.headerBytes(), k.bytes.left(k.dataStart));
  }
}

TEST(LogLoader, FileWithoutHeaderInTheFirstTenLinesIsRefusedAndTheTableKept) {
  // Ten lines push a valid header to line eleven, one past the search.
  QByteArray preamble10;
  for (int k = 0; k < 10; ++k) preamble10 += "x\r\n";
  // The other cases fail on a leading blank, small letters, a word too short, no bytes at all, and
  // a NUL before "Date". The last one needs its length of 12, since a plain literal would end at
  // the NUL.
  const QByteArray cases[] = {
      preamble10 + "Date,Time,RPM\r\n1,2,3\r\n", " Date,Time\r\n1,2\r\n", "date,time\r\n1,2\r\n", "Dat\r\n", "",
      QByteArray("\0Date,Time\r\n", 12),
  };
  for (const QByteArray& bytes : cases) {
    ColumnTable table;
    // The table is filled first so that a refused load can be seen to leave both its columns and
    // its statistics as they were.
    table.build(QStringLiteral("Date,Time,Voltage"), {});
    table[2].maximum = QStringLiteral("7");
    const LoadResult r = logdata::loadLogBytes(bytes, table, QStringLiteral("flight9.txt"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, LoadError::NoHeader);
    EXPECT_TRUE(r.errorText.contains(QStringLiteral("flight9.txt"))) << r.errorText.toStdString();
    EXPECT_TRUE(r.errorText.contains(QStringLiteral("\"Date\""))) << r.errorText.toStdString();
    EXPECT_EQ(r.rowCount, 0);
    EXPECT_EQ(r.store.rowCount(), 0);
    EXPECT_EQ(table[2].name, QStringLiteral("Voltage"));
    EXPECT_EQ(table[2].maximum, QStringLiteral("7"));
  }
}

TEST(LogLoader, LinesEndAtCrLfOrLoneCrAndAtLfOnlyInFilesWithoutCr) {
  struct Case {
    const char* name;
    QByteArray bytes;
    std::vector<QByteArray> rows;
  };
  // One CR anywhere makes LF an ordinary character. In "a,1\r\r\nb,2" the first CR ends the row by
  // itself and the CR LF after it ends an empty one. A line end at the end of the file closes the
  // last row and opens no new one, so an empty row there takes two.
  const Case cases[] = {
      {"CR LF, last line ended", "Date,RPM\r\na,1\r\nb,2\r\n", {"a,1", "b,2"}},
      {"no final line end", "Date,RPM\r\na,1\r\nb,2", {"a,1", "b,2"}},
      {"lone CR", "Date,RPM\ra,1\rb,2\r", {"a,1", "b,2"}},
      {"LF only", "Date,RPM\na,1\nb,2\n", {"a,1", "b,2"}},
      {"LF only, no final end", "Date,RPM\na,1\nb,2", {"a,1", "b,2"}},
      {"LF inside a CR file stays in the line", "Date,RPM\r\na,1\nb,2\r\n", {"a,1\nb,2"}},
      {"CR CR LF is an empty line", "Date,RPM\r\na,1\r\r\nb,2\r\n", {"a,1", "", "b,2"}},
      {"trailing empty line", "Date,RPM\r\na,1\r\n\r\n", {"a,1", ""}},
      {"header only", "Date,RPM\r\n", {}},
      {"header only, no end", "Date,RPM", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ColumnTable table;
    const LoadResult r = load(k.bytes, table);
    ASSERT_TRUE(r.ok);
    // Stops on a wrong count, because the expected rows are indexed by the loaded row number.
    ASSERT_EQ(r.rowCount, static_cast<int>(k.rows.size()));
    for (int row = 0; row < r.rowCount; ++row) EXPECT_EQ(r.store.rawLine(row), k.rows[row]) << row;
  }
}

TEST(LogLoader, LfOnlyFileKeepsItsLineEndForWriters) {
  ColumnTable table;
  EXPECT_EQ(load("Date,RPM\na,1\n", table).store.lineEnd(), QByteArray("\n"));
  // A file with no line end at all has nothing to copy and gets CR LF.
  EXPECT_EQ(load("Date,RPM", table).store.lineEnd(), QByteArray("\r\n"));
  EXPECT_EQ(load("Date,RPM\ra,1\r", table).store.lineEnd(), QByteArray("\r"));
}

TEST(LogLoader, LfInsideAFieldIsSkippedByTheNumberReading) {
  ColumnTable table;
  // The CR LF elsewhere keeps the LF inside the RPM field.
  const LoadResult r = load("Date,RPM,EGT\r\nd,100\n2,300\r\n", table);
  ASSERT_EQ(r.rowCount, 1);
  EXPECT_EQ(r.store.fullField(1, 0), QStringLiteral("100\n2"));
  // The digits on both sides of the LF join: "100" and "2" read as 1002, not as 100. The text of
  // the field still has the LF.
  EXPECT_EQ(r.store.number(1, 0), 1002.0);
  EXPECT_EQ(r.store.series(1).at(0), 1002.0f);
}

TEST(LogLoader, EmptyDataLineIsARowOfBlankCellsWorthZero) {
  ColumnTable table;
  const LoadResult r = load(crlfLog({QString::fromLatin1(kExampleHeader), "d,t,100,,", "", "d,t,50,,"}), table);
  ASSERT_EQ(r.rowCount, 3);
  // Five cells of 8, 8, 6, 12 and 12 blanks, each with its gap of two: 56 in all. An empty line
  // still fills every column.
  EXPECT_EQ(r.store.hiddenRow(1), QString(8 + 2 + 8 + 2 + 6 + 2 + 12 + 2 + 12 + 2, QLatin1Char(' ')));
  EXPECT_EQ(r.store.number(2, 1), 0.0);
  EXPECT_EQ(r.store.field(2, 1), QStringLiteral("      "));
  EXPECT_EQ(table[2].maximum, QStringLiteral("100"));
  EXPECT_EQ(table[2].minimum, QString());  // the empty row's text: lower than 50, read as 0
}

TEST(LogLoader, MinimumAndMaximumKeepTheTextOfTheFirstExtremeField) {
  struct Case {
    const char* name;
    QStringList values;  // one RPM field per row
    const char* maximum;
    const char* minimum;
  };
  // Fields are compared by their leading number and a text without one counts as 0, so an empty
  // first row stays the minimum while the later values are positive. "1e1" is 10 and thus below
  // 12.4, and "1 000" is above 999 because the blank inside it is skipped. With "abc", "-1", "x"
  // the two texts tie at 0 and the first is kept as maximum.
  const Case cases[] = {
      {"5 -3 12", {"5", "-3", "12"}, "12", "-3"},
      {"single row", {"7"}, "7", "7"},
      {"first row empty, positive later", {"", "4", "9"}, "9", ""},
      {"first row empty, negative later", {"", "-4", "3"}, "3", "-4"},
      {"text counts as 0", {"abc", "-1", "x"}, "abc", "-1"},
      {"ties keep the first text", {"5.0", "5", "+5", "05"}, "5.0", "5.0"},
      {"leading number of a longer text", {"12.5abc", "12.4", "1e1"}, "12.5abc", "1e1"},
      {"blanks in a number", {"1 000", "999"}, "1 000", "999"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QStringList lines{QStringLiteral("Date,Time,RPM")};
    for (const QString& v : k.values) lines << QStringLiteral("d,t,") + v;
    ColumnTable table;
    const LoadResult r = load(crlfLog(lines), table);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(table[2].maximum, QString::fromLatin1(k.maximum));
    EXPECT_EQ(table[2].minimum, QString::fromLatin1(k.minimum));
  }
}

TEST(LogLoader, StatisticsOnlyForShownGraphableColumns) {
  // The load builds the table from the settings, so both have to be written before it. Together
  // they hide column 3, EGT in this header.
  core::writeSetting(core::filterSettingName(3), QStringLiteral("0"));
  core::writeSetting(core::setting::SaveView, QStringLiteral("1"));
  ColumnTable table;
  const LoadResult r = load(crlfLog({"Date,Time,RPM,EGT", "d,t,1,500", "d,t,2,600"}), table);
  EXPECT_EQ(table[2].maximum, QStringLiteral("2"));
  // A hidden column keeps the "0" it was built with, as if it could not be graphed, and gets no
  // series.
  EXPECT_EQ(table[3].maximum, QStringLiteral("0"));
  EXPECT_EQ(table[3].minimum, QStringLiteral("0"));
  EXPECT_FALSE(r.store.series(2).empty());
  EXPECT_TRUE(r.store.series(3).empty());
  EXPECT_EQ(r.store.number(3, 1), 600.0);  // hidden columns are still readable
}

TEST(LogLoader, FilteredOutLongitudeStillGivesFirstFixAndBounds) {
  // Column 3 is the longitude in the example log. Hiding it must affect the list alone, not the
  // track.
  core::writeSetting(core::filterSettingName(3), QStringLiteral("0"));
  core::writeSetting(core::setting::SaveView, QStringLiteral("1"));
  ColumnTable table;
  const LoadResult r = load(exampleLog(), table);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(table[3].shown());
  EXPECT_EQ(r.store.firstLon(), QStringLiteral("2.16872333333333"));
  EXPECT_DOUBLE_EQ(r.store.bounds().maxLon, 2 + 10.2 / 60);
  EXPECT_TRUE(r.store.hiddenRow(0).contains(QString::fromUtf8("002º10.1234E")));
  EXPECT_FALSE(r.store.visibleRow(0).contains(QString::fromUtf8("002º10.1234E")));
  // The cells after the hidden column move up: the latitude follows the RPM and its gap directly.
  EXPECT_EQ(r.store.visibleRow(0), QString::fromUtf8("01/01/15  10:00:01   60000   41º23.4567N  "));
}

TEST(LogLoader, FirstFixesAreFoundIndependentlyAndZeroMeansNoFix) {
  ColumnTable table;
  // Row a has no fix on either axis, row b a longitude alone, row c a latitude alone and row d
  // both. The first longitude therefore comes from b and the first latitude from c. West and south
  // are negative: 3 degrees 30 minutes W is -3.5.
  const LoadResult r = load(latin1("Date,Longitude,Latitude\r\n"
                                   "a,000º00.0000E,00º00.0000N\r\n"
                                   "b,003º30.0000W,00º00.0000N\r\n"
                                   "c,,41º30.0000S\r\n"
                                   "d,001º00.0000E,40º00.0000N\r\n"),
                            table);
  ASSERT_EQ(r.rowCount, 4);
  EXPECT_EQ(r.store.firstLon(), QStringLiteral("-3.5"));
  EXPECT_EQ(r.store.firstLat(), QStringLiteral("-41.5"));
  // Each axis takes its range from its own values: -3.5 counts although row b has no latitude, and
  // -41.5 although row c has no longitude.
  const logdata::TrackBounds& b = r.store.bounds();
  EXPECT_TRUE(b.valid);
  EXPECT_DOUBLE_EQ(b.minLon, -3.5);
  EXPECT_DOUBLE_EQ(b.maxLon, 1.0);
  EXPECT_DOUBLE_EQ(b.minLat, -41.5);
  EXPECT_DOUBLE_EQ(b.maxLat, 40.0);
  // A row without a fix still has a value, 0, so the rows and the longitudes keep the same index.
  EXPECT_EQ(r.store.longitude(0), 0.0);
  EXPECT_DOUBLE_EQ(r.store.longitude(1), -3.5);
  EXPECT_EQ(r.store.coordinate(2, 'X'), QStringLiteral("0"));
}

TEST(LogLoader, LatitudeWithoutFixLeavesFirstLatZero) {
  ColumnTable table;
  const LoadResult r = load(latin1("Date,Longitude,Latitude\r\na,001º00.0000E,00º00.0000N\r\n"), table);
  EXPECT_EQ(r.store.firstLat(), QStringLiteral("0"));
  EXPECT_EQ(r.store.firstLon(), QStringLiteral("1"));
  // One axis with a fix is not enough; the box is valid when both have one.
  EXPECT_FALSE(r.store.bounds().valid);
}

TEST(LogLoader, FieldReaderCutsAtTheColumnOffsets) {
  ColumnTable table;
  const LoadResult r = load(crlfLog({"Date,Time,RPM", "01/01/15,10:00:01,42", "01/01/15,10:00:02,1234567"}), table);
  ASSERT_EQ(r.rowCount, 2);
  for (int row = 0; row < 2; ++row) {
    // RPM starts after two columns of 8 and their gaps, 8 + 2 + 8 + 2 = 20, and is 6 wide. The
    // comparison also holds in the second row, whose seven digits are cut the same way in both
    // readers.
    EXPECT_EQ(r.store.field(2, row), r.store.hiddenRow(row).mid(20, 6));
    EXPECT_EQ(r.store.field(0, row), r.store.hiddenRow(row).mid(0, 8));
  }
  EXPECT_EQ(r.store.field(2, 0), QStringLiteral("    42"));
  EXPECT_EQ(r.store.field(3, 0), QString());  // past the present columns
  EXPECT_EQ(r.store.field(-1, 0), QString());
  EXPECT_EQ(r.store.field(0, 2), QString());  // past the rows
  EXPECT_EQ(r.store.field(0, -1), QString());
}

TEST(LogLoader, LongFieldIsCutInTheCellButWholeForValues) {
  ColumnTable table;
  const LoadResult r = load(latin1("Date,Time,RPM,Longitude\r\n"
                                   "01/01/15,10:00:01,1234567,0002º10.1234567E\r\n"
                                   "01/01/15,10:00:02,5,0\r\n"),
                            table);
  ASSERT_EQ(r.rowCount, 2);
  // A long field loses its start, not its end, so the cell shows "234567" although the value is
  // 1234567. Anything that calculates has to use fullField(), number() or the series.
  EXPECT_EQ(r.store.field(2, 0), QStringLiteral("234567"));
  EXPECT_EQ(r.store.fullField(2, 0), QStringLiteral("1234567"));
  EXPECT_EQ(r.store.number(2, 0), 1234567.0);
  // Whole numbers up to 16777216 fit a float exactly, so no tolerance is needed here.
  EXPECT_EQ(r.store.series(2).at(0), 1234567.0f);
  EXPECT_EQ(table[2].maximum, QStringLiteral("1234567"));
  // The cell keeps the rightmost 12 characters; the coordinate comes from the whole field.
  EXPECT_EQ(r.store.field(3, 0), QString::fromUtf8("º10.1234567E"));
  EXPECT_EQ(r.store.coordinate(0, 'X'), logdata::degreesText(2 + 10.1234567 / 60));
  // Read from the cell, the degrees would be lost, as the cut removes "0002".
  EXPECT_DOUBLE_EQ(r.store.longitude(0), 2 + 10.1234567 / 60);
}

TEST(LogLoader, ShortAndLongLinesReadMissingFieldsAsEmptyAndWarnAboutExtraOnes) {
  ColumnTable table;
  // "d" lacks two fields, the second row has two too many, and the comma at the end of the third
  // starts no fourth field. So there is one warning for one row, not one for each extra field.
  const LoadResult r = load(crlfLog({"Date,Time,RPM", "d", "d,t,1,extra,more", "d,t,2,"}), table);
  ASSERT_EQ(r.rowCount, 3);
  EXPECT_EQ(r.store.fullField(1, 0), QString());
  // The missing Time and RPM become blank cells: 2 for the gap after Date, then 8 + 2 and 6 + 2,
  // 20 in all.
  EXPECT_EQ(r.store.hiddenRow(0), QStringLiteral("       d") + QString(20, QLatin1Char(' ')));
  EXPECT_EQ(r.store.fullField(2, 1), QStringLiteral("1"));
  EXPECT_EQ(r.store.fullField(3, 1), QString());
  ASSERT_EQ(r.warningCount, 1);
  EXPECT_EQ(r.warnings[0].kind, logdata::LoadWarning::Kind::ExtraFields);
  EXPECT_EQ(r.warnings[0].line, 3);
  EXPECT_TRUE(r.warnings[0].text().contains(QStringLiteral("3")));
}

// A recorder switched off while writing: the last line has no line end and fewer fields than the
// header. Its cut numbers ("14" of "1407") would read as values, so that row alone is left out.
TEST(LogLoader, ARowCutByTheEndOfTheFileIsLeftOutWithAWarning) {
  struct Case {
    const char* bytes;
    int rows;
    bool cut;
    const char* lastRpm;
    const char* maxRpm;
  };
  // The commas decide, together with the missing line end. "d,t,14" has two against the header's
  // three and is cut; "d,t,1407,x" has more than the header and stays. A short line with a line
  // end stays too, since it was written to its end.
  const Case cases[] = {
      {"Date,Time,RPM,EGT\r\nd,t,1406,600\r\nd,t,14", 1, true, "1406", "1406"},
      {"Date,Time,RPM\r\nd,t,1406\r\nd,t", 1, true, "1406", "1406"},
      {"Date,Time,RPM\nd,t,1406\nd,", 1, true, "1406", "1406"},             // LF only
      {"Date,Time,RPM\rd,t,1406\rd,t,1\r\nd,t", 2, true, "1", "1406"},      // lone CR
      {"Date,Time,RPM\r\nd,t,1406\r\nd,t,1407", 2, false, "1407", "1407"},  // complete, no line end
      {"Date,Time,RPM\r\nd,t,1406\r\nd,t,\r\n", 2, false, "", "1406"},      // short, but ended
      {"Date,Time,RPM\r\nd,t,1406\r\nd,t,1407,x", 2, false, "1407", "1407"},
      // Every field there: nothing tells it from a complete line.
      {"Date,Time,RPM\r\nd,t,1406\r\nd,t,14", 2, false, "14", "1406"},
      {"Date,Time,RPM\r\nd,t", 0, true, nullptr, nullptr},  // the only row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    ColumnTable table;
    const LoadResult r = load(QByteArray(c.bytes), table);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.rowCount, c.rows);
    ASSERT_EQ(r.store.rowCount(), c.rows);
    // The texts are null where no row is left to look at.
    if (c.lastRpm) {
      EXPECT_EQ(r.store.fullField(2, c.rows - 1), QString::fromLatin1(c.lastRpm));
      EXPECT_EQ(r.store.series(2).size(), c.rows);
      // A cut row must not reach the statistics either: "14" would have become the minimum and
      // stretched the scale.
      EXPECT_EQ(table[2].maximum, QString::fromLatin1(c.maxRpm)) << "the graph's scale";
    }
    // The cut row is the last line of the file, so its warning is looked for at the end of the
    // list; the row with an extra field brings a warning of another kind.
    const bool warned = !r.warnings.empty() && r.warnings.back().kind == logdata::LoadWarning::Kind::CutLastRow;
    EXPECT_EQ(warned, c.cut);
    if (warned) {
      EXPECT_EQ(r.warnings.back().line, c.rows + 2);
      EXPECT_TRUE(r.warnings.back().text().contains(QStringLiteral("left out")))
          << r.warnings.back().text().toStdString();
    }
  }
}

TEST(LogLoader, NulByteCutsTheRestOfTheLineWithAWarning) {
  ColumnTable table;
  const char raw[] = "pre\r\nDate,Time,RPM\r\nd,t,1\r\nd,t\0,9\r\n";
  // The size is passed because a plain char pointer would end at the NUL. The 1 taken off is the
  // zero byte that closes the literal.
  const LoadResult r = load(QByteArray(raw, sizeof raw - 1), table);
  ASSERT_EQ(r.rowCount, 2);
  EXPECT_EQ(r.store.fullField(1, 1), QStringLiteral("t"));
  // The comma after the NUL no longer splits anything, so RPM is empty, not 9. The raw line still
  // has all six bytes, and a writer that copies it loses nothing.
  EXPECT_EQ(r.store.fullField(2, 1), QString());
  EXPECT_EQ(r.store.rawLine(1), QByteArray("d,t\0,9", 6));
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0].kind, logdata::LoadWarning::Kind::NulByte);
  EXPECT_EQ(r.warnings[0].line, 4);
}

TEST(LogLoader, FieldsAreTrimmedOfBlanksAndControlCharacters) {
  ColumnTable table;
  const LoadResult r = load("Date,Time,RPM,EGT\r\n  d , \tt\t ,\t\t5\t\t\t, 7 \r\n", table);
  ASSERT_EQ(r.rowCount, 1);
  EXPECT_EQ(r.store.fullField(0, 0), QStringLiteral("d"));
  EXPECT_EQ(r.store.fullField(1, 0), QStringLiteral("t"));
  // Trimming doesn't take away every tab: of two before and three behind, one is left on each
  // side. The number reading passes over them and still gives 5.
  EXPECT_EQ(r.store.fullField(2, 0), QStringLiteral("\t5\t"));
  EXPECT_EQ(r.store.number(2, 0), 5.0);
  EXPECT_EQ(r.store.fullField(3, 0), QStringLiteral("7"));
}

TEST(LogLoader, HeaderWithMoreThanTwentyFiveNamesIsCutWithAWarning) {
  QStringList names{QStringLiteral("Date")};
  // "Date" and C1 to C29 make 30 names, of which the table keeps the first 25. The load still
  // succeeds.
  for (int k = 1; k < 30; ++k) names << QStringLiteral("C%1").arg(k);
  ColumnTable table;
  const LoadResult r = load(crlfLog({names.join(QLatin1Char(','))}), table);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(table.presentCount(), 25);
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0].kind, logdata::LoadWarning::Kind::LongHeader);
  EXPECT_EQ(r.warnings[0].line, 1);
}

TEST(LogLoader, ByteOrderMarkBeforeTheHeaderIsAccepted) {
  ColumnTable table;
  // The literal is split after the mark because "D" and "a" are hex digits and would be read as
  // part of the last escape.
  const LoadResult r = load(
      "\xEF\xBB\xBF"
      "Date,RPM\r\nd,5\r\n",
      table);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(table[0].name, QStringLiteral("Date"));
  // The mark is removed for the column name but stays in the stored header bytes.
  EXPECT_EQ(r.store.headerBytes(), QByteArray("\xEF\xBB\xBF"
                                              "Date,RPM\r\n"));
}

TEST(LogLoader, MoreThan32767RowsAreAllLoaded) {
  QByteArray bytes = "Date,RPM\r\n";
  // Each RPM equals its row number, so the last row and the maximum both show whether a 16-bit row
  // counter cut the log short.
  for (int k = 0; k < 40000; ++k) bytes += "d," + QByteArray::number(k) + "\r\n";
  ColumnTable table;
  const LoadResult r = load(bytes, table);
  ASSERT_EQ(r.rowCount, 40000);
  EXPECT_EQ(r.store.fullField(1, 39999), QStringLiteral("39999"));
  EXPECT_EQ(table[1].maximum, QStringLiteral("39999"));
}

TEST(LogLoader, ProgressIsReportedAndCanCancelWithoutTouchingTheTable) {
  QByteArray bytes = "Date,RPM\r\n";
  for (int k = 0; k < 200000; ++k) bytes += "d,1\r\n";
  ColumnTable table;
  // A column that the log doesn't have shows afterwards that the cancelled load did not rebuild
  // the table.
  table.build(QStringLiteral("Date,Voltage"), {});
  std::vector<int> seen;
  logdata::LoadOptions options;
  // Returning false asks the load to stop, here at the first report of 50 percent or more.
  options.progress = [&](int percent) {
    seen.push_back(percent);
    return percent < 50;
  };
  const LoadResult r = load(bytes, table, options);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, LoadError::Cancelled);
  EXPECT_FALSE(r.errorText.isEmpty());
  EXPECT_EQ(table[1].name, QStringLiteral("Voltage"));
  // There has to be at least one report below 50, which lets the load go on, before the one that
  // stops it.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // Only a report of 50 or more can have cancelled the load, and the reports never go down, so the
  // last one is at least 50.
  EXPECT_GE(seen.back(), 50);
}

TEST(LogLoader, MissingFileIsReportedWithItsNameAndChangesNothing) {
  ColumnTable table;
  table.build(QStringLiteral("Date,Voltage"), {});
  // The path function adds the ".txt" that the message is expected to show.
  const QString path = core::logFilePath(QStringLiteral("nowhere"));
  const LoadResult r = logdata::loadLog(path, table);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, LoadError::Missing);
  EXPECT_TRUE(r.errorText.contains(QStringLiteral("nowhere.txt")));
  EXPECT_EQ(table[1].name, QStringLiteral("Voltage"));
  EXPECT_EQ(logdata::loadLog(testing_env::dataFolder(), table).error, LoadError::Missing);  // a folder
}

TEST(LogLoader, FileOnDiskLoadsLikeItsBytes) {
  const QString path = testing_env::writeLog(QStringLiteral("flight1"), exampleLog());
  ColumnTable table;
  const LoadResult r = logdata::loadLog(path, table);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.rowCount, 2);
  EXPECT_EQ(r.store.firstLat(), QStringLiteral("41.390945"));
}

// The rows are parsed from the file a second time; a file written or cut in between still gives the
// rows of the bytes read first, as the stored bytes and the file stamp of the load do.
TEST(LogLoader, AFileChangedWhileItsRowsAreReadGivesTheRowsFirstRead) {
  QByteArray bytes = "Date,RPM\r\n";
  for (int k = 0; k < 50000; ++k) bytes += "d," + QByteArray::number(k % 1000) + "\r\n";
  const struct {
    const char* name;
    QByteArray then;
  } changes[] = {
      {"rewritten, same size", QByteArray(bytes).replace("d,", "e,").replace('7', '3')},
      {"cut", bytes.left(bytes.size() / 3)},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    const QString path = testing_env::writeLog(QStringLiteral("changing"), bytes);
    logdata::LoadOptions options;
    options.threads = 3;
    bool changed = false;
    options.progress = [&](int) {
      // The file is changed once, at the first progress report, while the load is still running.
      if (!changed) {
        testing_env::writeBytes(path, change.then);
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        // The new time is set a minute ahead so that it differs from the old one even if both
        // writes fall within one tick of the file system's clock. In the case of equal size the
        // time is what tells the files apart.
        file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
        changed = true;
      }
      return true;
    };
    ColumnTable table;
    const LoadResult r = logdata::loadLog(path, table, options);
    ASSERT_TRUE(r.ok);
    ASSERT_TRUE(changed);
    ASSERT_EQ(r.rowCount, 50000);
    EXPECT_EQ(table[1].maximum, QStringLiteral("999"));
    // Rows 7 and 777 would read 3 and 333 from the rewritten file, and row 49999 lies beyond the
    // end of the cut one. The maximum alone would not show the rewriting, as "999" has no 7.
    for (int row : {0, 7, 777, 49999}) {
      EXPECT_EQ(r.store.rawLine(row), "d," + QByteArray::number(row % 1000)) << row;
      EXPECT_EQ(r.store.series(1).at(row), float(row % 1000)) << row;
    }
    EXPECT_FALSE(r.store.fileStamp().matches(path));  // the next reload reads the file again
  }
}

// The check reads only the start of a file, yet the line ends of the whole file decide where its
// lines end: a CR anywhere makes an LF-only start one line.
TEST(LogLoader, CheckBeforeOpeningRefusesWhatTheLoadRefuses) {
  const QByteArray lfLog = QByteArrayLiteral("Avelor v3\nDate,Time,RPM\n01/06/21,10:00:00,5\n");
  const QByteArray longStart = QByteArray("x\n").repeated(100000);
  const struct {
    const char* what;
    std::optional<QByteArray> bytes;  // nothing: no file
  } cases[] = {
      {"LF only", lfLog},
      {"LF only with a late CR", lfLog + QByteArray(200000, 'x') + "\r"},
      {"long LF preamble, late CR", longStart + "\r\nDate,Time\r\n"},
      {"no such file", std::nullopt},
      {"tenth line after a long one", QByteArray("x\r\n").repeated(8) + QByteArray(300000, 'y') + "\r\nDate,Time\r\n"},
      {"eleventh line", QByteArray("x\r\n").repeated(9) + QByteArray(300000, 'y') + "\r\nDate,Time\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = testing_env::outsideFolder() + QStringLiteral("/probe.txt");
    // Each case uses the same path, so the file of the case before has to go, or the one without a
    // file would find it.
    QFile::remove(path);
    if (c.bytes) testing_env::writeBytes(path, *c.bytes);
    logdata::ColumnTable table;
    const logdata::LoadResult loaded = logdata::loadLog(path, table);
    const logdata::LoadResult checked = logdata::checkLog(path);
    // The load is the measure: the check must agree with it in result, kind of error and message,
    // whichever way the case goes.
    EXPECT_EQ(checked.ok, loaded.ok);
    EXPECT_EQ(checked.error, loaded.error);
    EXPECT_EQ(checked.errorText, loaded.errorText);
  }
}

TEST(LogLoader, UnreadableFileIsReported) {
  const QString path = testing_env::writeLog(QStringLiteral("locked"), exampleLog());
  QFile::setPermissions(path, QFileDevice::Permissions{});
  QFile probe(path);
  // An administrator can open the file even without permissions, and the load would then succeed,
  // so the test is skipped.
  if (probe.open(QIODevice::ReadOnly)) GTEST_SKIP() << "running with rights that read any file";
  ColumnTable table;
  const LoadResult r = logdata::loadLog(path, table);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, LoadError::Unreadable);
  EXPECT_TRUE(r.errorText.contains(QStringLiteral("locked.txt")));
}

TEST(LogLoader, MessagesFollowTheInterfaceLanguage) {
  ColumnTable table;
  // The options are shared by the whole program and the message is made during the load, so the
  // language is set before each call. The log "x" has no header and brings the same error each
  // time.
  core::options().language = core::Spanish;
  const QString spanish = logdata::loadLogBytes("x", table, QStringLiteral("f.txt")).errorText;
  core::options().language = core::French;
  const QString french = logdata::loadLogBytes("x", table, QStringLiteral("f.txt")).errorText;
  core::options().language = core::English;
  const QString english = logdata::loadLogBytes("x", table, QStringLiteral("f.txt")).errorText;
  EXPECT_NE(spanish, english);
  EXPECT_NE(french, english);
  EXPECT_TRUE(spanish.contains(QStringLiteral("f.txt")));
  EXPECT_TRUE(french.contains(QStringLiteral("f.txt")));
}

}  // namespace

namespace {

// Dates with four-digit years (or times with tenths) widen their column to the field, in the
// rows and in the list header; the designed widths stay where the fields fit them, and a reload
// from memory (a filter change) keeps the widened column.
TEST(LogLoader, ClockColumnsAreAsWideAsTheirFields) {
  struct Case {
    const char* firstDate;
    const char* lastTime;
    int dateWidth, timeWidth;
    const char* firstCells;  // the visible row's Date and Time cells
  } cases[] = {
      {"12/06/19", "10:00:02", 8, 8, "12/06/19  10:00:01  "},
      {"12/06/2019", "10:00:02", 10, 8, "12/06/2019  10:00:01  "},
      {"12/06/19", "10:00:02.5", 8, 10, "12/06/19    10:00:01  "},
  };
  for (const Case& c : cases) {
    // The longer time stands in the last row, while the cells checked are those of the first: the
    // width has to be known from all rows before any cell is laid out.
    const QByteArray bytes = crlfLog({"Date,Time,RPM", QStringLiteral("%1,10:00:01,100").arg(c.firstDate),
                                      QStringLiteral("%1,%2,200").arg(c.firstDate, c.lastTime)});
    const QString path = testing_env::writeLog(QStringLiteral("clock"), bytes);
    ColumnTable table;
    const LoadResult r = logdata::loadLog(path, table);
    ASSERT_TRUE(r.ok) << c.firstDate;
    EXPECT_EQ(table[0].width, c.dateWidth) << c.firstDate;
    EXPECT_EQ(table[1].width, c.timeWidth) << c.lastTime;
    // With Time widened to 10, the eight characters of "10:00:01" get two more blanks in front,
    // four with the gap after Date.
    EXPECT_TRUE(r.store.visibleRow(0).startsWith(QLatin1String(c.firstCells))) << r.store.visibleRow(0).toStdString();
    // Titles are set to the right like the fields, so "Date" has 4 blanks before it at width 8 and
    // 6 at width 10.
    EXPECT_TRUE(table.listHeader().startsWith(QString(c.dateWidth - 4, QLatin1Char(' ')) + QStringLiteral("Date  ")))
        << table.listHeader().toStdString();
    // Hides RPM in the table itself, as a filter change does; the reload then works from the rows
    // in the store and must not return to the designed width.
    table[2].filter = QStringLiteral("0");
    const LoadResult again = logdata::reloadLog(path, r.store, table, {});
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.store.layout().width[0], c.dateWidth);
    EXPECT_EQ(table[0].width, c.dateWidth);
  }
}

}  // namespace
