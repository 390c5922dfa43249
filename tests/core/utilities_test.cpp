/*
 * Pins down the helpers that read and write numbers, round, split and trim text, take paths apart,
 * name spreadsheet cells and measure distances. Most tests walk a table of inputs and expected
 * results and share no state. Reading and writing numbers belong together: what shortestDecimal
 * writes, leadingNumber must read back, with a point as decimal sign whatever the C locale says.
 * Input that cannot be used gives zero, an empty text or a default, depending on the helper.
 */
#include "core/utilities.h"
#include "support/decimal_comma_locale.h"

#include <gtest/gtest.h>
#include <limits>

using namespace core;

// Blanks, tabs and line ends are skipped even between digits, so "1 000" is 1000 and "\t7\n.25" is
// 7.25. D works as an exponent letter like E, so "2D2" is 2 times 100. An exponent without digits
// is ignored, and text that does not start with a number gives 0.
TEST(LeadingNumber, ReadsTheLeadingDecimalNumber) {
  struct Case {
    const char* text;
    double expected;
  };
  // Some literals are split in two because a hex escape takes in every hex digit that follows:
  // "\xBA23" in one piece would be a single escape, not a byte and two digits.
  const Case cases[] = {
      {"12.5abc", 12.5},
      {" -3", -3},
      {"1 000", 1000},
      {"41\xC2\xBA"
       "23",
       41},
      {"1e3", 1000},
      {".5", 0.5},
      {"-", 0},
      {"", 0},
      {"abc", 0},
      {"\xC2\xBA"
       "12",
       0},
      {"2D2", 200},
      {"2e", 2},
      {"\t7\n.25", 7.25},
      {"+4", 4},
      {"1.5E-1x", 0.15},
      {"3.", 3},
      {"-.5", -0.5},
      {"12,5", 12},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
  }
  // The byte reader agrees with the text reader.
  EXPECT_DOUBLE_EQ(leadingNumber("  -12.75x", 9), -12.75);
}

// Digits past any buffer still count: a long field reads its whole value, never 10^k too small.
TEST(LeadingNumber, LongNumbersAreReadWhole) {
  // Cutting the digits to a fixed length would spoil these results. In "long then exponent", 1
  // followed by 150 zeros is 1e150, and e-150 brings it back to 1; with digits lost it would come
  // out far smaller. In "long, blanks inside", one of 130 ones becomes a blank, which leaves 129
  // digits and so about 1.11e128.
  const struct {
    const char* what;
    QByteArray text;
    double expected;
  } cases[] = {
      {"200 digits", "1" + QByteArray(199, '0'), 1e199},
      {"leading zeros", QByteArray(300, '0') + "42.5", 42.5},
      {"long fraction", "3." + QByteArray(400, '3'), 3.3333333333333335},
      {"long then exponent", "1" + QByteArray(150, '0') + "e-150", 1.0},
      {"long, blanks inside", "-" + QByteArray(130, '1').replace(64, 1, " ") + "x", -1.1111111111111111e128},
      {"past the double range", "9" + QByteArray(400, '9'), std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(leadingNumber(c.text.constData(), static_cast<std::size_t>(c.text.size())), c.expected) << c.what;
    EXPECT_EQ(leadingNumber(QString::fromLatin1(c.text)), c.expected) << c.what;
  }
  // leadingNumber gives 0 both for "0" and for text without a number; holdsLeadingNumber tells the
  // two apart. A sign alone is not a number.
  EXPECT_TRUE(holdsLeadingNumber(u" 0"));
  EXPECT_TRUE(holdsLeadingNumber(u"-.5e"));
  EXPECT_FALSE(holdsLeadingNumber(u"xyz"));
  EXPECT_FALSE(holdsLeadingNumber(u"-"));
  EXPECT_FALSE(holdsLeadingNumber(u""));
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(roundHalfEven(0.5), 0);
  EXPECT_EQ(roundHalfEven(1.5), 2);
  EXPECT_EQ(roundHalfEven(2.5), 2);
  EXPECT_EQ(roundHalfEven(-2.5), -2);
  EXPECT_EQ(roundHalfEven(10.5), 10);
  EXPECT_EQ(roundHalfEven(11.5), 12);
  // 32768 is one past the largest 16-bit value, so there is no result. Rounding comes before the
  // range check, which is why 32767.4 on the next line still fits.
  EXPECT_FALSE(toInt16(32768).has_value());
  EXPECT_EQ(toInt16(32767.4).value(), 32767);
  // Text without a number counts as 0, which fits, so the default 5 is not used. It applies only
  // when the number is out of range, as with 99999.
  EXPECT_EQ(textToInt16(u"abc", 5), 0);
  EXPECT_EQ(textToInt16(u"99999", 5), 5);
}

TEST(ShortestDecimal, FifteenSignificantDigitsNoTrailingZeros) {
  EXPECT_EQ(shortestDecimal(30), "30");
  EXPECT_EQ(shortestDecimal(1234.5), "1234.5");
  EXPECT_EQ(shortestDecimal(0), "0");
  // The sum is 2.168723333..., and fifteen significant digits leave fourteen after the point. In
  // the next case the last kept digit is rounded up from 6 to 7.
  EXPECT_EQ(shortestDecimal(10.0 / 60.0 + 2 + 0.1234 / 60.0), "2.16872333333333");
  EXPECT_EQ(shortestDecimal(-(3 + 5.5 / 60.0)), "-3.09166666666667");
  EXPECT_DOUBLE_EQ(leadingNumber(shortestDecimal(1.5e-20)), 1.5e-20);
}

TEST(ShortestDecimal, WritesAndReadsThePointUnderADecimalCommaLocale) {
  // From here the C library formats and parses with a comma. A helper built on printf or strtod
  // would write "1234,5" and would stop reading "1234.5" at the point.
  USE_DECIMAL_COMMA_LOCALE();
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{1234.5, "1234.5"},
                        {-3.09166666666667, "-3.09166666666667"},
                        {0.5, "0.5"},
                        {1.5e-20, "1.5e-20"},
                        {41.390945, "41.390945"},
                        {30, "30"}};
  for (const Case& c : cases) {
    EXPECT_EQ(shortestDecimal(c.value), QLatin1String(c.text)) << c.text;
    EXPECT_DOUBLE_EQ(leadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
  }
  EXPECT_DOUBLE_EQ(leadingNumber(u"1234,5"), 1234);  // the comma ends the number in every locale
}

TEST(SplitFields, FillsTheTwentyFiveSlots) {
  struct Case {
    QString line;
    std::vector<QString> expected;
  };
  const Case cases[] = {
      {"a,b,,c", {"a", "b", "", "c"}},
      {"a,b,", {"a", "b"}},
      {"", {}},
      {"  x , y", {"x", "y"}},
      {"x\t,y", {"x", "y"}},
      {QString("a") + QChar(0) + ",b", {"a"}},
      {"v\r\n", {"v"}},
  };
  for (const Case& c : cases) {
    // splitFields takes the line by reference and trims it, so it gets a copy and the table row
    // stays intact for the failure message.
    QString line = c.line;
    FieldArray f = splitFields(line);
    for (int i = 0; i < kFieldSlots; ++i) {
      // Slots past the last field must be empty; a null QString compares equal to an empty one. In
      // the row with a NUL, the line ends there and the "b" after it is dropped.
      QString want = i < static_cast<int>(c.expected.size()) ? c.expected[i] : QString();
      EXPECT_EQ(f[i], want) << c.line.toStdString() << " slot " << i;
    }
  }
  QString thirty;
  for (int i = 0; i < 30; ++i) thirty += QString::number(i) + ",";
  FieldArray f = splitFields(thirty);
  // The last slot holds only its own field, not the rest of the line; fields 25 to 29 are dropped.
  EXPECT_EQ(f[24], "24");
  QString padded = "  a,b  ";
  splitFields(padded);
  // The caller's own string is trimmed at both ends, which callers have to expect.
  EXPECT_EQ(padded, "a,b");
}

TEST(ControlTrim, RemovesUpToTwoTrailingAndOneLeadingControl) {
  EXPECT_EQ(controlTrim(u"abc\r\n"), "abc");
  // Only two trailing controls go, so the tab before the line end survives; at the front only one
  // goes.
  EXPECT_EQ(controlTrim(u"abc\t\r\n"), "abc\t");
  EXPECT_EQ(controlTrim(u"\n\tabc"), "\tabc");
  EXPECT_EQ(nulCut(QString("ab") + QChar(0) + "cd"), "ab");
}

TEST(PathParts, SplitsFolderFileBaseAndExtension) {
  const QString p = "C:\\logs\\flight1.txt";
  EXPECT_EQ(pathPart(p, 1), "C:\\logs\\");
  EXPECT_EQ(pathPart(p, 2), "flight1.txt");
  EXPECT_EQ(pathPart(p, 3), "flight1");
  EXPECT_EQ(pathPart(p, 4), "TXT");
  // Without a point there is no base name, and the whole file name counts as the extension. With
  // several points the last one splits, so "a.b.txt" has the base "a.b".
  EXPECT_EQ(pathPart("README", 3), "");
  EXPECT_EQ(pathPart("README", 4), "README");
  EXPECT_EQ(pathPart("/home/u/a.b.txt", 3), "a.b");
  EXPECT_EQ(pathPart(p, 5), "");
}

TEST(CellAddress, LettersThenRow) {
  // Columns count from 0 and rows from 1. For column 675, 675 / 26 is 25 with remainder 25: the
  // 25th letter, Y, and then Z, index 25 counted from A as 0.
  EXPECT_EQ(cellAddress(0, 1), "A1");
  EXPECT_EQ(cellAddress(25, 3), "Z3");
  EXPECT_EQ(cellAddress(26, 3), "AA3");
  EXPECT_EQ(cellAddress(27, 12), "AB12");
  EXPECT_EQ(cellAddress(51, 1), "AZ1");
  EXPECT_EQ(cellAddress(52, 1), "BA1");
  EXPECT_EQ(cellAddress(675, 1), "YZ1");
}

TEST(FlatDistance, IsTheGroundDistance) {
  // The two longitudes come first, then the two latitudes, all as text. Here only the latitude
  // differs, by 0.001 degree.
  EXPECT_NEAR(flatDistance("2.0", "2.0", "41.0", "41.001"), 111.3, 0.1);
  EXPECT_EQ(flatDistance("0", "0", "0", "0"), 0);
  // East-west metres shrink with the latitude: 0.001 degree at 41 N is about 84 m, not 111 m.
  EXPECT_NEAR(flatDistance("2.0", "2.001", "41.0", "41.0"), 84.0, 0.5);
  EXPECT_NEAR(flatDistance("0", "0.001", "0", "0"), 111.3, 0.1);
}
