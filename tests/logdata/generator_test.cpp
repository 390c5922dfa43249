// The generated flight logs keep the recorder's file format that the loader and the benchmarks rely on.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "flight_log_generator.h"
#include "support/test_env.h"

namespace {

// The order of the names is the column order the checks below index by: Date is 0, Time 1,
// Longitude 13, Latitude 14 and Notes 17. kWidths follows the same order, so a channel added or
// moved here needs the same change there and in those numbers.
constexpr std::string_view kHeader =
    "Date,Time,Cycle,RPM,EGT,Pump,Throttle,EcuBat,RxBat,Fuel,BaroAlt,G,Airspeed,Longitude,Latitude,"
    "GPS Speed,GPS Height,Notes";
// Display widths of the known channels; a longer field would be cut in the list.
constexpr std::array<std::size_t, 18> kWidths{8, 8, 5, 6, 4, 4, 9, 6, 6, 4, 9, 7, 8, 12, 12, 9, 10, 40};

// Lines without their CR LF; fails the test when any line ends otherwise.
std::vector<std::string> crlfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      // A helper that returns a value can't use ASSERT, so it records the failure and drops the
      // tail. A last CR LF brings start to the text's size and adds no empty line: "a\r\nb\r\n"
      // gives "a" and "b".
      ADD_FAILURE() << "text after the last CR LF: " << text.substr(start, 80);
      break;
    }
    const std::string line = text.substr(start, end - start);
    // The search stops at the first CR LF pair, so a single LF or a doubled CR would stay inside
    // the line: "a\r\r\n" gives "a\r" here and fails.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "lone CR or LF in: " << line;
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

// Split as the loader does: at every comma, a trailing comma gives no empty last field.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The size test is what drops the field after a trailing comma: "a,,b" gives three fields,
  // "a,b," gives two and an empty line gives none.
  while (start < line.size()) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string::npos) {
      out.push_back(line.substr(start));
      break;
    }
    out.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

samples::FlightLogOptions withRows(int rows, unsigned seed = 1) {
  samples::FlightLogOptions options;
  options.rows = rows;
  options.seed = seed;
  return options;
}

struct RowCase {
  int rows;
  int preamble;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.rows << " rows, " << c.preamble << " preamble lines"; }

class GeneratorFormat : public ::testing::TestWithParam<RowCase> {};

// Row counts: none, one, a few before the GPS locks, one flight, two flights of unequal length.
INSTANTIATE_TEST_SUITE_P(RowCounts, GeneratorFormat,
                         ::testing::Values(RowCase{0, 0}, RowCase{1, 0}, RowCase{10, 2}, RowCase{3000, 0},
                                           RowCase{5001, 3}),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                           // GoogleTest accepts letters, digits and underscores in these names and
                           // needs each one to be unique, hence "rows10_preamble2".
                           return "rows" + std::to_string(info.param.rows) + "_preamble" +
                                  std::to_string(info.param.preamble);
                         });

TEST_P(GeneratorFormat, HeaderAfterPreambleThenRequestedRowsInRecorderFormat) {
  const RowCase c = GetParam();
  samples::FlightLogOptions options = withRows(c.rows);
  options.preambleLines = c.preamble;
  const std::vector<std::string> lines = crlfLines(samples::flightLogText(options));
  // Stops the test on a wrong count, because the lines are indexed below. With 5001 rows and 3
  // preamble lines there must be 5005 lines, the header included.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.preamble + 1 + c.rows));

  // rfind from position 0 tests the start alone. A preamble line starting with "Date" would be
  // taken for the header by the loader.
  for (int i = 0; i < c.preamble; ++i) EXPECT_NE(lines[i].rfind("Date", 0), 0u) << "preamble line " << i;
  EXPECT_EQ(lines[c.preamble], kHeader);

  const std::regex date(R"(\d\d/\d\d/\d\d)");
  const std::regex time(R"(\d\d:\d\d:\d\d)");
  // The degree sign is the single byte BA. "003", the sign, "10.1234" and "E" make 12 bytes,
  // exactly the column's width; a latitude has one digit less.
  const std::regex lon("\\d{3}\xBA\\d\\d\\.\\d{4}[EW]");
  const std::regex lat("\\d{2}\xBA\\d\\d\\.\\d{4}[NS]");
  for (std::size_t i = c.preamble + 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = fields(lines[i]);
    // Notes may be empty, and fields() then gives 17 fields. The check must stop the test, since
    // fields 13 and 14 and the widths are indexed next.
    ASSERT_TRUE(f.size() == 17 || f.size() == 18) << "line " << i << ": " << lines[i];
    EXPECT_TRUE(std::regex_match(f[0], date)) << lines[i];
    EXPECT_TRUE(std::regex_match(f[1], time)) << lines[i];
    EXPECT_TRUE(std::regex_match(f[13], lon)) << lines[i];
    EXPECT_TRUE(std::regex_match(f[14], lat)) << lines[i];
    // An empty field 17 can come only from one more comma after it, as fields() never returns an
    // empty field at the very end of a line.
    if (f.size() == 18) EXPECT_FALSE(f[17].empty()) << lines[i];
    for (std::size_t k = 0; k < f.size(); ++k) {
      EXPECT_LE(f[k].size(), kWidths[k]) << "column " << k << " of line " << i << ": " << lines[i];
    }
  }
}

TEST(Generator, SameSeedSameBytesOtherSeedOtherFlight) {
  const std::string first = samples::flightLogText(withRows(2000, 7));
  EXPECT_EQ(samples::flightLogText(withRows(2000, 7)), first);
  EXPECT_NE(samples::flightLogText(withRows(2000, 8)), first);
}

TEST(Generator, FileHoldsTheSameBytesAndAFailedWriteLeavesNothing) {
  // A subfolder of its own lets the count of directory entries below show whether anything was
  // left beside the log.
  const std::filesystem::path dir = std::filesystem::path(testing_env::outsideFolder().toStdString()) / "made";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "log.txt").string();
  const samples::FlightLogOptions options = withRows(1200, 3);

  ASSERT_TRUE(samples::writeFlightLogFile(path, options));
  // Text mode would turn CR LF into LF on Windows and the bytes would differ.
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, samples::flightLogText(options));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

  // The parent folder doesn't exist: the write has to report failure and must not create the
  // folder.
  const std::filesystem::path missing = dir / "no such folder" / "log.txt";
  EXPECT_FALSE(samples::writeFlightLogFile(missing.string(), options));
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

}  // namespace
