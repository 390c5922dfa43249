// The contents of exported cells: dates, numbers, texts, the progress line and the rows taken.
#include "export/spreadsheet_cells.h"

#include <gtest/gtest.h>

#include "core/catalog.h"
#include "core/options.h"
#include "export/export_rows.h"

namespace {

// Checks the functions that turn log fields into cell contents, mostly as tables of input and
// expected output. Dates and numbers are accepted strictly: a field that fails gives an empty date
// or no number, not a guess. The progress and row tests then fix the arithmetic behind the
// percentage and the choice of rows. The progress test sets the global language option before it
// compares texts.
struct DateCase {
  const char* field;
  const char* cell;
};

TEST(SpreadsheetCells, DatesBecomeOneBlankAndDayMonthFourDigitYear) {
  // Two-digit years become 20xx, and short days and months are filled with a zero. Refused are
  // impossible days and months, a year in front, a missing or three-digit year, two different
  // separators and anything after the year.
  const DateCase cases[] = {
      {"25/12/09", " 25/12/2009"},
      {"25/12/2009", " 25/12/2009"},
      {"1/2/24", " 01/02/2024"},
      {"29/02/24", " 29/02/2024"},
      {"31-01-21", " 31/01/2021"},
      {"31.01.21", " 31/01/2021"},
      {"  07/06/21 ", " 07/06/2021"},
      {"30/02/24", ""},
      {"12/13/21", ""},
      {"2021/06/07", ""},
      {"25/12", ""},
      {"25/12/123", ""},
      {"25/12-09", ""},
      {"", ""},
      {"10:00:00", ""},
      {"25/12/09x", ""},
      {"0/12/09", ""},
  };
  for (const DateCase& c : cases)
    EXPECT_EQ(exporting::sheetDate(QString::fromLatin1(c.field)), QString::fromLatin1(c.cell)) << c.field;
}

TEST(SpreadsheetCells, OnlyWholeDecimalNumbersBecomeNumbers) {
  // Surrounding blanks, a sign, leading zeros and a bare point on one side of the digits are all
  // allowed.
  const std::pair<const char*, double> numbers[] = {
      {"12", 12},     {"-3.25", -3.25}, {"+4", 4},  {".5", 0.5},  {"5.", 5},
      {"1.5E2", 150}, {"2e-3", 0.002},  {"007", 7}, {" 42 ", 42}, {"-0", 0},
  };
  for (const auto& [text, value] : numbers) {
    const auto read = exporting::sheetNumber(QString::fromLatin1(text));
    ASSERT_TRUE(read.has_value()) << text;
    EXPECT_DOUBLE_EQ(*read, value) << text;
  }
  // Several of these would pass a looser parser: hexadecimal, inf, nan and an exponent too large
  // for a double. The position is split into two literals because the hexadecimal escape would
  // otherwise take the digits 23 that follow it.
  const char* texts[] = {"",
                         " ",
                         "-",
                         ".",
                         "1.2.3",
                         "12a",
                         "10:00:00",
                         "1e",
                         "1e+",
                         "1D5",
                         "0x10",
                         "41\xBA"
                         "23.4567N",
                         "1 000",
                         "inf",
                         "nan",
                         "1e999",
                         "--1"};
  for (const char* text : texts) EXPECT_FALSE(exporting::sheetNumber(QString::fromLatin1(text)).has_value()) << text;
  // Eighty nines would still fit a double, so it is the length alone that refuses them.
  EXPECT_FALSE(exporting::sheetNumber(QString(80, QLatin1Char('9'))).has_value()) << "longer than any reading";
}

TEST(SpreadsheetCells, TextsAreRightAlignedInTheirWidthButNeverCut) {
  EXPECT_EQ(exporting::sheetText(QStringLiteral("abc"), 6), QStringLiteral("   abc"));
  // An empty text is filled up too, so it becomes blanks and not an empty string.
  EXPECT_EQ(exporting::sheetText(QString(), 4), QStringLiteral("    "));
  EXPECT_EQ(exporting::sheetText(QStringLiteral("a long note"), 4), QStringLiteral("a long note"));
}

TEST(SpreadsheetCells, ProgressLineCountsFromZeroToJustBelowAHundred) {
  core::options().language = core::English;
  // The start and end lines have one blank before the number, the moving line has two.
  EXPECT_EQ(exporting::progressStartText(), QStringLiteral("Generating Excel 0%"));
  EXPECT_EQ(exporting::progressEndText(), QStringLiteral("Generating Excel 100%"));
  struct Case {
    qint64 sheetRow, rows;
    const char* text;
  };
  // Data starts in sheet row 2, so the percentage is (sheetRow - 2) * 100 / rows, cut to a whole
  // number. Row 4 of 3 rows gives 200 / 3 = 66, and the last row stays below 100 however long the
  // log is.
  const Case cases[] = {
      {2, 100, "Generating Excel  0%"},
      {3, 100, "Generating Excel  1%"},
      {101, 100, "Generating Excel  99%"},
      {2, 3, "Generating Excel  0%"},
      {4, 3, "Generating Excel  66%"},
      {2, 1, "Generating Excel  0%"},
      {1000001, 1000000, "Generating Excel  99%"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(exporting::progressText(c.sheetRow, c.rows), QString::fromUtf8(c.text)) << c.sheetRow << "/" << c.rows;
  core::options().language = core::Catalan;
  EXPECT_EQ(exporting::progressText(3, 4), QStringLiteral("Generant Excel  25%"));
}

TEST(SpreadsheetCells, RowsAreTheWindowSelectionRoundedToNearestElseAll) {
  EXPECT_EQ(exporting::exportedRows(300, std::nullopt), (session::RowSpan{0, 299}));
  // An empty log gives a span whose last row lies before its first.
  EXPECT_EQ(exporting::exportedRows(0, std::nullopt), (session::RowSpan{0, -1}));
  EXPECT_EQ(exporting::exportedRows(300, session::FramePositions{99.6, 198.7}), (session::RowSpan{100, 199}));
  // Halves go to the even neighbour.
  EXPECT_EQ(exporting::exportedRows(300, session::FramePositions{100.5, 199.5}), (session::RowSpan{100, 200}));
  // Frames outside the log are brought back to its first and last row.
  EXPECT_EQ(exporting::exportedRows(300, session::FramePositions{-3, 400}), (session::RowSpan{0, 299}));
}

}  // namespace
