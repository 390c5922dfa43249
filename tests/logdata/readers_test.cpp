// The coordinate reader, the byte-level field and number reading, and patching a row of the store.
#include "core/utilities.h"
#include "log_test_helpers.h"
#include "logdata/coordinate_reader.h"
#include "logdata/field_scan.h"
#include "logdata/log_loader.h"
#include "support/decimal_comma_locale.h"
#include "support/test_env.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

using logtest::latin1;

namespace {

// One input of the coordinate reader with the exact text it must give. The text is compared rather
// than a number, so digit count, sign and decimal point are checked too.
struct CoordinateCase {
  const char* field;  // UTF-8 source, read as Latin-1
  // 'X' and 'Y' take degrees and minutes with a hemisphere letter, 'Z' takes a plain number and
  // gives a whole one, and another letter gives "0".
  char axis;
  const char* text;
};

// Minutes are divided by 60 and added to the degrees, then S and W negate the sum: 003º05.5000W is
// 5.5 / 60 + 3 = 3.0916..., negated. The results carry up to 15 significant digits. The 'Z' rows
// pin halves going to the even neighbour: 123.5 gives 124, but 122.5 gives 122.
const CoordinateCase kCoordinateCases[] = {
    {"41º23.4567N", 'Y', "41.390945"},
    {"002º10.1234E", 'X', "2.16872333333333"},
    {"003º05.5000W", 'X', "-3.09166666666667"},
    {"41º30S", 'Y', "-41.5"},
    {"41?23.4567N", 'Y', "41.390945"},         // degree sign lost by a code-page conversion
    {"41º23?4567N", 'Y', "41.3833333333333"},  // the degree sign wins over a later "?"
    {"41º23.4567", 'Y', "0"},                  // no hemisphere letter: no fix
    {"41º23.4567n", 'Y', "0"},                 // letters are case-sensitive
    {"23.4567N", 'Y', "0.390945"},             // no degree sign: minutes only
    {"º30N", 'Y', "0.5"},
    {"00º00.0000N", 'Y', "0"},
    {"000º00.0000W", 'X', "0"},  // no "-0"
    {"", 'X', "0"},
    {"N", 'X', "0"},
    {"  41º 23.4567N", 'Y', "41.390945"},
    {"123.5", 'Z', "124"},
    {"122.5", 'Z', "122"},
    {"-3.5", 'Z', "-4"},
    {" 87 m", 'Z', "87"},
    {"abc", 'Z', "0"},
    {"41º23.4567N", 'Q', "0"},
};

// Shared by two tests, so that the same table must hold both with and without the decimal comma
// locale.
void expectCoordinateTexts() {
  for (const CoordinateCase& k : kCoordinateCases) {
    const QString field = QString::fromUtf8(k.field);
    EXPECT_EQ(logdata::coordinateText(field, k.axis), QString::fromLatin1(k.text)) << k.field << " " << k.axis;
  }
}

TEST(CoordinateReader, DegreesAndMinutesWithHemisphereBecomeDecimalText) { expectCoordinateTexts(); }

TEST(CoordinateReader, TextsKeepThePointUnderADecimalCommaLocale) {
  // Has to come before the conversions, or the table would just run a second time under the usual
  // locale.
  USE_DECIMAL_COMMA_LOCALE();
  expectCoordinateTexts();
  logdata::ColumnTable table;
  const logdata::LoadResult r = logtest::load(
      latin1("Date,Time,Longitude,Latitude,GPS Height\r\n01/01/15,10:00:01,002º10.1234E,41º23.4567N,652.5\r\n"), table);
  // Stops here when loading fails, as the checks below need a loaded row.
  ASSERT_TRUE(r.ok) << r.errorText.toStdString();
  EXPECT_EQ(r.store.firstLon(), QStringLiteral("2.16872333333333"));
  EXPECT_EQ(r.store.firstLat(), QStringLiteral("41.390945"));
  EXPECT_EQ(r.store.coordinate(0, 'X'), QStringLiteral("2.16872333333333"));
  EXPECT_EQ(r.store.coordinate(0, 'Y'), QStringLiteral("41.390945"));
  // 652.5 is a tie and goes to the even 652.
  EXPECT_EQ(r.store.coordinate(0, 'Z'), QStringLiteral("652"));
}

TEST(CoordinateReader, CharactersBeyondLatin1AreNotDegreeSigns) {
  // U+2019 neither splits off degrees nor counts as "?", so the whole text is read as minutes: the
  // number stops at the quote and 41 / 60 gives 0.6833. Turned into a "?" on the way, it would
  // give 41.390945 instead.
  EXPECT_EQ(logdata::coordinateText(QString::fromUtf8("41\u201923.4567N"), 'Y'), QStringLiteral("0.683333333333333"));
}

TEST(FieldScan, NumberReadingMatchesTheLeadingNumberConversionBitForBit) {
  const char* fixed[] = {
      "0",
      "-0",
      "12.5",
      "-12.5",
      "12.5abc",
      ".5",
      "-.5",
      "5.",
      "1e3",
      "1E-3",
      "2d2",
      "1.e5",
      "1 000",
      "- 3",
      "+4",
      "\t7",
      "\n8",
      "abc",
      "",
      "-",
      ".",
      "1.2.3",
      "99999999999999999999",
      "123456789012345",
      "1234567890123456",
      "0.1",
      "0.30000000000000004",
      "65000",
      "41º23",
      "1e999",
      "-1e999",
      "1e-999",
      "007",
      "3.14159265358979",
      "1.000000000000001",
  };
  for (const char* s : fixed) {
    const double expected = core::leadingNumber(s, std::strlen(s));
    const double got = logdata::scan::number({s, s + std::strlen(s)});
    // Comparing the bytes tells -0 from 0, which == would take as equal.
    EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << s << ": " << expected << " vs " << got;
  }
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  const char alphabet[] = "0123456789.-+eEdD \tx";
  for (int n = 0; n < 200000; ++n) {
    // Lengths run from 0 to 19 and no NUL is written after the text, so both readers have to stop
    // at the given length.
    char buf[24];
    const int len = static_cast<int>(rng() % 20);
    // The - 1 leaves out the NUL that ends the alphabet literal.
    for (int k = 0; k < len; ++k) buf[k] = alphabet[rng() % (sizeof alphabet - 1)];
    const double expected = core::leadingNumber(buf, static_cast<std::size_t>(len));
    const double got = logdata::scan::number({buf, buf + len});
    // An assertion that ends the test, so one fault does not print up to 200000 failures.
    ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << std::string(buf, static_cast<std::size_t>(len));
  }
}

TEST(FieldScan, SplitMatchesTheFieldSplitter) {
  const char* lines[] = {"a,b,,c",
                         "a,b,",
                         "",
                         "  x , y",
                         "x\t,y",
                         ",,,",
                         " , ",
                         "\r\n",
                         "a,\tb\t\t\t,c",
                         "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30"};
  for (const char* text : lines) {
    QString line = QString::fromLatin1(text);
    const core::FieldArray expected = core::splitFields(line);
    bool hadNul = false;
    logdata::scan::Span fields[logdata::kMaxColumns];
    const logdata::scan::Span whole{text, text + std::strlen(text)};
    logdata::scan::splitLine(logdata::scan::splitterLine(whole, hadNul), fields, logdata::kMaxColumns);
    // Runs over the full column count, not just the fields present, so the entries after the last
    // field of a short line must agree as well.
    for (int c = 0; c < logdata::kMaxColumns; ++c)
      EXPECT_EQ(QString::fromLatin1(fields[c].b, static_cast<qsizetype>(fields[c].size())), expected[c])
          << text << " field " << c;
  }
}

TEST(LogStore, ReplacedLineChangesOnlyTheCopy) {
  logdata::ColumnTable table;
  const logdata::LoadResult r =
      logtest::load(latin1("Date,RPM,Longitude,Notes\r\nd,100,001º00.0000E,\r\nd,200,002º00.0000E,\r\n"), table);
  ASSERT_EQ(r.rowCount, 2);
  // The new line comes without CR LF, and rawLine gives it back the same way.
  const logdata::LogStore patched = r.store.withReplacedLine(1, latin1("d,300,003º00.0000E, landed"));
  // fullField takes the column first and then the row, while coordinate takes the row first. The
  // blank before "landed" is dropped here but kept in rawLine.
  EXPECT_EQ(patched.fullField(3, 1), QStringLiteral("landed"));
  EXPECT_EQ(patched.rawLine(1), latin1("d,300,003º00.0000E, landed"));
  EXPECT_EQ(patched.series(1).at(1), 300.0f);
  EXPECT_DOUBLE_EQ(patched.longitude(1), 3.0);
  EXPECT_EQ(patched.coordinate(1, 'X'), QStringLiteral("3"));
  EXPECT_EQ(patched.rawLine(0), r.store.rawLine(0));
  EXPECT_EQ(patched.headerBytes(), r.store.headerBytes());
  EXPECT_EQ(patched.rowCount(), 2);
  // The loaded store is untouched.
  EXPECT_EQ(r.store.fullField(3, 1), QString());
  // Checked after the patch, since a copy that shared its number columns with the loaded store
  // would show 300 here.
  EXPECT_EQ(r.store.series(1).at(1), 200.0f);
  EXPECT_DOUBLE_EQ(r.store.longitude(1), 2.0);
  // Rows outside the log change nothing.
  EXPECT_EQ(r.store.withReplacedLine(5, "x").rowCount(), 2);
}

// A store without a log must answer any row or column with an empty text, zero or an empty series,
// so callers may ask before loading. Coordinates answer with the text "0", not an empty one.
TEST(LogStore, EmptyStoreAnswersEveryReader) {
  const logdata::LogStore store;
  EXPECT_EQ(store.rowCount(), 0);
  EXPECT_EQ(store.field(0, 0), QString());
  EXPECT_EQ(store.fullField(0, 0), QString());
  EXPECT_EQ(store.number(0, 0), 0.0);
  EXPECT_EQ(store.hiddenRow(0), QString());
  EXPECT_EQ(store.visibleRow(0), QString());
  EXPECT_EQ(store.coordinate(0, 'X'), QStringLiteral("0"));
  EXPECT_EQ(store.longitude(0), 0.0);
  EXPECT_EQ(store.rawLine(0), QByteArray());
  EXPECT_EQ(store.headerBytes(), QByteArray());
  EXPECT_TRUE(store.series(3).empty());
  EXPECT_TRUE(store.series(99).empty());
  EXPECT_EQ(store.firstLon(), QStringLiteral("0"));
  EXPECT_FALSE(store.bounds().valid);
}

}  // namespace

TEST(LogStore, RowsReadFromAFileKnowWhetherTheFileIsStillTheSame) {
  const QString path = testing_env::writeLog("Stamp", "Date,RPM\r\nd,100\r\n");
  logdata::ColumnTable table;
  const logdata::LoadResult r = logdata::loadLog(path, table);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.store.fileStamp().matches(path));
  // Relies on the same name giving the same path. The new content is 13 bytes instead of 17, so
  // the file differs in size as well as in content.
  testing_env::writeLog("Stamp", "Date,RPM\r\nd,1");  // cut from outside
  EXPECT_FALSE(r.store.fileStamp().matches(path));
  // A stamp needs an existing file: a missing path gives an invalid one, and so does a log loaded
  // from bytes in memory.
  EXPECT_FALSE(logdata::FileStamp::of(path + "x").valid());
  EXPECT_FALSE(logdata::loadLogBytes("Date,RPM\r\n", table, "m").store.fileStamp().valid());
}
