/*
 * Checks files::writeRowRange, which copies a log's header part and an inclusive range of data
 * rows into another file. The tests write a source log, copy a range and compare the result byte
 * for byte with text cut from the source or spelled out by hand. Data rows count from zero after
 * the header part, so a row's line is its number plus the number of header lines.
 */
#include "files/filtered_log.h"
#include "flight_log_generator.h"
#include "log_file_fixture.h"
#include "logdata/field_scan.h"

#include <vector>

namespace {

using exporttest::readBytes;

// Byte offsets where each line of a CR LF file starts, plus the size.
std::vector<qsizetype> lineStarts(const QByteArray& bytes) {
  // A text that ends in CR LF already has its size as the last start, so it is not added twice and
  // size() - 1 is the line count: "a\r\nb" gives {0, 3, 4}, two lines.
  std::vector<qsizetype> starts{0};
  for (qsizetype i = bytes.indexOf("\r\n"); i >= 0; i = bytes.indexOf("\r\n", i + 2)) starts.push_back(i + 2);
  if (starts.back() != bytes.size()) starts.push_back(bytes.size());
  return starts;
}

TEST(FilteredCopy, RowsHundredToTwoHundredAreTheHeaderPartAndThoseLinesByteForByte) {
  samples::FlightLogOptions options;
  options.rows = 400;
  options.preambleLines = 2;
  const QByteArray source = QByteArray::fromStdString(samples::flightLogText(options));
  const QString from = testing_env::writeLog("source", source);
  const QString to = core::logFilePath("part");
  QString reason;
  ASSERT_TRUE(files::writeRowRange(from, false, to, 100, 200, &reason)) << reason.toStdString();

  const std::vector<qsizetype> starts = lineStarts(source);
  const int headerLines = 3;  // two preamble lines and the header
  const QByteArray expected =
      source.left(starts[headerLines]) +
      source.mid(starts[headerLines + 100], starts[headerLines + 201] - starts[headerLines + 100]);
  const QByteArray written = readBytes(to);
  EXPECT_EQ(written, expected);
  EXPECT_EQ(lineStarts(written).size() - 1, std::size_t(headerLines + 101));
  EXPECT_EQ(readBytes(from), source);
}

TEST(FilteredCopy, RangesAtTheEdgesOfTheLog) {
  const QByteArray source = "pre\r\nDate,RPM\r\n0,10\r\n1,11\r\n2,12";
  const QString from = testing_env::writeLog("edges", source);
  struct Case {
    int first, last;
    QByteArray expected;
  };
  // Bounds beyond the log are cut to it, and a reversed or too late range still succeeds with the
  // header part alone. The last row gains no line end it did not have.
  const Case cases[] = {
      {0, 0, "pre\r\nDate,RPM\r\n0,10\r\n"},
      {1, 9, "pre\r\nDate,RPM\r\n1,11\r\n2,12"},
      {-3, 1, "pre\r\nDate,RPM\r\n0,10\r\n1,11\r\n"},
      {2, 1, "pre\r\nDate,RPM\r\n"},
      {5, 9, "pre\r\nDate,RPM\r\n"},
  };
  for (const Case& c : cases) {
    // The target is reused, so bytes left over from a longer earlier copy would show.
    const QString to = core::logFilePath("edge_out");
    ASSERT_TRUE(files::writeRowRange(from, false, to, c.first, c.last, nullptr));
    EXPECT_EQ(readBytes(to), c.expected) << c.first << ".." << c.last;
  }
}

TEST(FilteredCopy, WithoutAHeaderTheFirstTenLinesAreTheHeaderPart) {
  QByteArray source;
  for (int i = 0; i < 14; ++i) source += "line " + QByteArray::number(i) + "\r\n";
  const QString from = testing_env::writeLog("headless", source);
  const QString to = core::logFilePath("headless_out");
  ASSERT_TRUE(files::writeRowRange(from, false, to, 1, 2, nullptr));
  QByteArray expected;
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}) expected += "line " + QByteArray::number(i) + "\r\n";
  EXPECT_EQ(readBytes(to), expected);
}

}  // namespace
