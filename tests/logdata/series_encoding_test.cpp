// The chunked value series of the store: every value comes back bit for bit whatever form its
// chunk takes, ranges' extremes across chunks, patched values, and the compact forms being used.
#include "logdata/channel_series.h"
#include "logdata/coordinate_series.h"
#include "logdata/field_scan.h"
#include "log_test_helpers.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <span>
#include <string>

using logdata::ChannelSeries;
using logdata::CoordinateSeries;
using logdata::kSeriesChunkRows;

namespace {

// The float the loader draws for a field.
float loaded(const std::string& text) {
  // Going through the scanner that the loader uses gives the series the same floats a log would,
  // rounding included. The scanner takes a pointer to the first character and one past the last.
  return static_cast<float>(logdata::scan::number({text.data(), text.data() + text.size()}));
}

// The longitude or latitude the loader keeps for a field.
double fix(const char* utf8) {
  // The converted bytes are kept in a variable because both pointers have to point into the same
  // living buffer.
  const QByteArray bytes = logtest::latin1(utf8);
  return logdata::scan::coordinate({bytes.constData(), bytes.constData() + bytes.size()});
}

// Comparing bit patterns is stricter than == in two ways: 0.0 and -0.0 differ, and a NaN equals
// itself when its bits are the same.
std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }
std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Every value of the series, by at() and by copyTo(), has the bits of the source.
template <typename Series, typename Value>
void expectSameBits(const Series& series, const std::vector<Value>& values) {
  // The size comes first, since the copy below writes series.size() values into a buffer made for
  // values.size().
  ASSERT_EQ(series.size(), int(values.size()));
  std::vector<Value> copied(values.size());
  // Skipped for an empty series, where the vector's data() may be null.
  if (!values.empty()) series.copyTo(0, series.size(), copied.data());
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Single access and block copy are checked apart, as either could decode a chunk wrongly on
    // its own. The first wrong value ends the check, which keeps a broken chunk from printing
    // thousands of lines.
    ASSERT_EQ(bits(series.at(int(i))), bits(values[i])) << "value " << i << " of " << values[i];
    ASSERT_EQ(bits(copied[i]), bits(values[i])) << "copy of value " << i;
  }
}

// Texts cycled over n rows.
std::vector<float> loadedCycle(const std::vector<std::string>& texts, int n) {
  // Row i takes text i modulo the number of texts. With the five texts "0", "17", "199", "3",
  // "64", row 6 gets "17" again.
  std::vector<float> values;
  for (int i = 0; i < n; ++i) values.push_back(loaded(texts[std::size_t(i) % texts.size()]));
  return values;
}

std::vector<float> ramp(int n, int from, int step, int decimals) {
  std::vector<float> values;
  for (int i = 0; i < n; ++i) {
    // Works on whole numbers and sets the point as text, so no rounding error builds up along the
    // ramp. From 2000 in steps of -3 with one decimal the texts are "200.0", "199.7", "199.4".
    std::string text = std::to_string(std::abs(from + i * step));
    if (decimals > 0) {
      // Zeros are put in front until one digit is left before the point. With two decimals, 5
      // becomes "005" and then "0.05".
      text.insert(0, std::string(std::size_t(std::max(0, decimals + 1 - int(text.size()))), '0'));
      text.insert(text.size() - std::size_t(decimals), ".");
    }
    // The minus was taken off by abs() and comes back only here; otherwise the padding zeros would
    // land in front of it. -5 with one decimal gives "-0.5", and zero never gets a sign.
    values.push_back(loaded((from + i * step < 0 ? "-" : "") + text));
  }
  return values;
}

template <typename Value>
struct SeriesCase {
  const char* label;
  std::vector<Value> values;
  double maxBytesPerRow;  // what the chunks' forms may cost at most
};

// The values come back bit for bit from a series made of them, which costs no more than allowed
// and equals another one made of them.
template <typename Series, typename Value>
void expectRoundTrip(const SeriesCase<Value>& c, Series (*make)(std::span<const Value>)) {
  // The factory comes in as a plain function pointer, so the same check serves the float series
  // and the double series.
  SCOPED_TRACE(c.label);
  const Series series = make(c.values);
  expectSameBits(series, c.values);
  EXPECT_EQ(series.values().size(), c.values.size());
  // Lists shorter than one chunk are not measured, as fixed costs would outweigh their values; the
  // limit in such a case has no effect. The 512 bytes leave room for those fixed costs in the
  // longer ones.
  if (c.values.size() >= std::size_t(kSeriesChunkRows)) {
    EXPECT_LE(double(series.storageBytes()), c.maxBytesPerRow * double(c.values.size()) + 512) << "bytes";
  }
  // Some cases contain NaN, so this also requires equality of series to count a NaN as equal to
  // the same NaN, which == on floats would not.
  EXPECT_TRUE(series == make(c.values));
}

using ChannelCase = SeriesCase<float>;

std::vector<ChannelCase> channelCases() {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const int n = kSeriesChunkRows;
  // The limits follow the spread of the values once scaled to whole numbers. 7.99 to 8.30 is 799
  // to 830 in hundredths, a spread of 31 that fits one byte; adding 0.00 makes it 830 and takes
  // two. 34990 to 35500 is a spread of only 51 in tens, while 163801 beside 0 and 35000 exceeds
  // two bytes. Limits of 0.1 are for constants and even ramps, where a chunk needs no storage per
  // row.
  std::vector<ChannelCase> cases = {
      {"SmallIntegers", loadedCycle({"0", "17", "199", "3", "64"}, n), 1.1},
      {"Constant", std::vector<float>(std::size_t(n), loaded("5200")), 0.1},
      {"RowCounter", ramp(n, 999001, 1, 0), 0.1},
      {"FallingTenths", ramp(n, 2000, -3, 1), 0.1},
      {"RampButOne", loadedCycle({"5", "6", "7", "8", "9", "10", "12"}, 7), 4.0},
      {"TwoDecimals", loadedCycle({"8.26", "8.28", "8.30", "8.25", "7.99"}, n), 1.1},
      {"TwoDecimalsAndZero", loadedCycle({"8.26", "8.28", "0.00"}, n), 2.1},
      {"NegativeTenths", loadedCycle({"-0.1", "0.0", "12.5", "-3.7", "250.1"}, n), 2.1},
      {"FourDecimals", loadedCycle({"0.0001", "1.2345", "-0.5", "3"}, n), 2.1},
      {"BigRpm", ramp(n, 35000, 7, 0), 2.1},
      {"RpmInTens", ramp(n, 0, 40, 0), 2.1},
      {"IdleRpmInTens", loadedCycle({"35010", "35020", "35500", "34990"}, n), 1.1},
      {"RpmBeyondShortRange", loadedCycle({"0", "163801", "35000", "120003"}, n), 4.1},
      {"NegativeZero", loadedCycle({"-0.0", "0.5", "-0", "1.5", "0"}, n), 1.1},
      {"AllNegativeZero", loadedCycle({"-0.00"}, n), 0.1},
      {"InfinityAndNaN", {1.0f, inf, -inf, nan, 2.5f, 0.0f, -0.0f}, 8.0},
      {"NotDecimal", {1.0f / 3.0f, 2.0f, 3.5f, 1e-7f, 3e9f, -2.25f}, 8.0},
      {"TooManyDecimals", loadedCycle({"1.23456", "2.5"}, 300), 4.2},
      {"Exponents", loadedCycle({"1e3", "2.5E2", "1e39", "-1e-3"}, 40), 8.0},
      {"Empty", {}, 0.0},
  };
  // Chunks of different forms after each other, and a short last chunk.
  std::vector<float> mixed = ramp(n, 1000, 3, 1);
  // Sevenths have no short decimal form, so this chunk has to keep its floats at four bytes each.
  // Spread over the whole series, with a ramp before and a constant after it, that stays below the
  // limit of 2.1 per row.
  for (int i = 0; i < n; ++i) mixed.push_back(float(i) / 7.0f);
  mixed.insert(mixed.end(), std::size_t(n), -0.0f);
  // A thousand rows of two-decimal values with a negative zero among them end the series.
  const std::vector<float> tail = loadedCycle({"-12.75", "0.25", "-0.0"}, 1000);
  mixed.insert(mixed.end(), tail.begin(), tail.end());
  cases.push_back({"MixedChunksShortLast", mixed, 2.1});
  return cases;
}

TEST(ChannelSeries, EveryValueComesBackBitForBitInTheSmallestForm) {
  for (const ChannelCase& c : channelCases()) expectRoundTrip(c, &ChannelSeries::fromFloats);
}

TEST(ChannelSeries, EqualityTellsTheZerosAndLengthsApart) {
  const std::vector<float> zeros{0.0f, 1.0f};
  // As plain floats 0.0 and -0.0 are equal, so a value-by-value == would wrongly pass these two
  // series as the same.
  EXPECT_FALSE(ChannelSeries::fromFloats(zeros) == ChannelSeries::fromFloats(std::vector<float>{-0.0f, 1.0f}));
  EXPECT_FALSE(ChannelSeries::fromFloats(zeros) == ChannelSeries::fromFloats(std::vector<float>{0.0f}));
  EXPECT_TRUE(ChannelSeries() == ChannelSeries::fromFloats(std::vector<float>{}));
}

// Reference extremes: NaN passed over, NaN when every value is; zeros of either sign equal.
std::pair<float, float> reference(const std::vector<float>& v, int first, int end) {
  // NaN stands for "no number seen yet", and it remains the answer when the range holds none.
  float lo = std::numeric_limits<float>::quiet_NaN(), hi = lo;
  for (int i = first; i < end; ++i) {
    const float x = v[std::size_t(i)];
    if (std::isnan(x)) continue;
    // The NaN test has to be there, because x < NaN is false and the first number would never be
    // taken. For NaN, 3, 1 the lowest goes from 3 to 1 and the highest stays at 3.
    if (std::isnan(lo) || x < lo) lo = x;
    if (std::isnan(hi) || x > hi) hi = x;
  }
  return {lo, hi};
}

// Looser than the bit comparison above: which zero or which NaN is reported as an extreme does not
// matter.
bool sameExtreme(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

TEST(ChannelSeries, ExtremesOfRangesAcrossChunksOfEveryForm) {
  const int n = kSeriesChunkRows;
  // Each block below is exactly n values long, which makes the chunk borders fall on multiples of
  // n. The ranges further down rely on that, so a block of another length would shift all that
  // follow.
  std::vector<float> values = ramp(n, -20000, 9, 2);                    // shorts
  for (int i = 0; i < n; ++i) values.push_back(float((i * 37) % 251));  // bytes
  // Every fifth value is NaN, beginning with the block's first. The range from 2n to 2n + 1 thus
  // holds nothing but a NaN, and the one after it a single number, 1/3.
  for (int i = 0; i < n; ++i) values.push_back(i % 5 == 0 ? std::numeric_limits<float>::quiet_NaN() : float(i) / 3.0f);
  values.insert(values.end(), std::size_t(n), 77.5f);  // constant
  values.insert(values.end(), std::size_t(n), std::numeric_limits<float>::quiet_NaN());
  const std::vector<float> falling = ramp(n, 500, -7, 1);  // ramp
  values.insert(values.end(), falling.begin(), falling.end());
  // Odd rows are -0.0 and even rows fall to -776, so the highest value of this part is a zero and
  // its lowest stands in the last row.
  for (int i = 0; i < 777; ++i) values.push_back(i % 2 ? -0.0f : -float(i));  // short last chunk
  const ChannelSeries series = ChannelSeries::fromFloats(values);
  const int size = int(values.size());

  // The end of a range is exclusive. These take in the whole series, single rows, ranges over a
  // border, the chunk of NaN alone and as the beginning of a longer range, and whole chunks with
  // ragged ends on either side.
  std::vector<std::pair<int, int>> ranges = {{0, size},
                                             {0, 1},
                                             {n - 1, n + 1},
                                             {n - 3, 2 * n + 5},
                                             {2 * n, 2 * n + 1},
                                             {2 * n + 1, 2 * n + 2},
                                             {4 * n, 5 * n},
                                             {4 * n + 5, size},
                                             {3 * n - 2, 4 * n + 3},
                                             {5 * n, size},
                                             {n + 7, n + 40},
                                             {5 * n + 9, 5 * n + 10},
                                             {5 * n + 9, 6 * n + 10}};
  // The fixed seed gives the same 300 ranges on every run, so a failure can be repeated.
  std::mt19937 random(3);
  for (int k = 0; k < 300; ++k) {
    const int a = int(random() % unsigned(size));
    // The length lies between 1 and the smaller of size - a and 3n, so a range is never empty and
    // never ends past the series. When a is the last row, the end is just size.
    ranges.push_back({a, a + 1 + int(random() % unsigned(std::min(size - a, 3 * n)))});
  }
  for (const auto& [first, end] : ranges) {
    const auto [lo, hi] = reference(values, first, end);
    const ChannelSeries::Extremes e = series.extremes(first, end);
    EXPECT_TRUE(sameExtreme(e.lowest, lo)) << first << ".." << end << ": " << e.lowest << " for " << lo;
    EXPECT_TRUE(sameExtreme(e.highest, hi)) << first << ".." << end << ": " << e.highest << " for " << hi;
  }
}

TEST(ChannelSeries, ReplacedValueReencodesItsChunkOnly) {
  // Two full chunks and ten rows more; row 2 * kSeriesChunkRows + 9 is therefore the last row of
  // the series.
  std::vector<float> values = ramp(2 * kSeriesChunkRows + 10, 0, 1, 1);
  const ChannelSeries original = ChannelSeries::fromFloats(values);
  struct Patch {
    int row;
    float value;
  };
  // A value the chunk's form cannot hold, one it can, -0, and a row of the short last chunk.
  for (const Patch p : {Patch{5, 1.0f / 3.0f}, Patch{kSeriesChunkRows + 3, 123.4f}, Patch{17, -0.0f},
                        Patch{2 * kSeriesChunkRows + 9, std::numeric_limits<float>::infinity()}}) {
    std::vector<float> expected = values;
    expected[std::size_t(p.row)] = p.value;
    // Every patch starts from the untouched original, not from the previous result, so each one is
    // judged alone.
    const ChannelSeries patched = original.withValue(p.row, p.value);
    expectSameBits(patched, expected);
    // The original is read again in full after each patch: a patched series that shares chunks
    // with it must not write into them.
    expectSameBits(original, values);
  }
}

using CoordinateCase = SeriesCase<double>;

// A fix per row along a small circuit around a point, "<deg>º<minutes>N"-style with 4 minute
// decimals, with rows without fix between.
std::vector<double> circuit(int n, int degrees, double minutes, char hemisphere, double radius, int noFixEvery) {
  std::vector<double> values;
  for (int i = 0; i < n; ++i) {
    // Zero means that every row has a fix, and it is tested first because a modulo by zero is
    // undefined. Any other value leaves row 0 without a fix as well.
    if (noFixEvery && i % noFixEvery == 0) {
      values.push_back(0.0);
      continue;
    }
    // One round of the circuit takes about 628 rows, as the sine advances by 0.01 per row.
    const double m = minutes + radius * std::sin(i * 0.01);
    // Minutes of 60 or more carry over into the degrees. A centre of 59.8 with radius 0.5 reaches
    // 60.3, which becomes 0.3 minutes of the next degree.
    const int d = degrees + int(std::floor(m / 60));
    const long units = std::lround((m - 60 * std::floor(m / 60)) * 10000);
    // Adding 10000 and dropping the first digit keeps the leading zeros of the decimals. 370500
    // units split into 37 and 500, and 10500 without its 1 is "0500", giving "37.0500".
    std::string text = std::to_string(d) + "º" + std::to_string(units / 10000) + "." +
                       std::to_string(10000 + units % 10000).substr(1) + hemisphere;
    values.push_back(fix(text.c_str()));
  }
  return values;
}

std::vector<double> alternating(int n, double a, double b) {
  std::vector<double> values;
  // Even rows take b and odd rows a, so the series begins with the second argument.
  for (int i = 0; i < n; ++i) values.push_back(i % 2 ? a : b);
  return values;
}

std::vector<CoordinateCase> coordinateCases() {
  const int n = kSeriesChunkRows;
  // The first case mixes regular fields with malformed or unusual ones: no degrees, minutes above
  // 60, too many decimals, another separator. What the scanner makes of them is not judged here,
  // only that the resulting double comes back with the same bits.
  std::vector<CoordinateCase> cases = {
      {"Fields",
       {fix("41º23.4567N"), fix("002º10.1234E"), fix("003º05.5000W"), fix("41º30S"), fix("41?23.4567N"),
        fix("00º00.0000N"), fix("000º00.0000W"), fix("º30N"), fix("23.4567N"), fix("41º75.5N"), fix("41º23.45678N"),
        fix("41º23.456789N"), fix("-41º23.4567N"), fix("179º59.9999W"), fix("89º0.0001S"), fix("41º23N")},
       16.0},
      {"NoFixes", std::vector<double>(std::size_t(n), 0.0), 0.1},
      {"CircuitWithGaps", circuit(n, 41, 37.05, 'N', 0.4, 50), 2.1},
      {"CircuitWest", circuit(n, 3, 5.5, 'W', 0.3, 0), 2.1},
      {"AcrossADegree", circuit(n, 41, 59.8, 'N', 0.5, 0), 4.1},
      {"FarApart", alternating(n, fix("41º23.4567N"), fix("02º10.1234S")), 4.1},
      {"NotFromText",
       {-0.0, std::numeric_limits<double>::quiet_NaN(), 1.0 / 3.0, 1e300, -2.5,
        std::numeric_limits<double>::infinity()},
       16.0},
  };
  // Every form in one series, the last chunk short.
  std::vector<double> mixed = circuit(n, 41, 20, 'N', 0.2, 7);
  // The chunk of zeros costs next to nothing, the circuit about two bytes a row and the far points
  // about four. That averages two over the three chunks, hence the limit of 2.2.
  mixed.insert(mixed.end(), std::size_t(n), 0.0);
  const std::vector<double> far = alternating(n, fix("41º23.4567N"), fix("02º10.1234S"));
  mixed.insert(mixed.end(), far.begin(), far.end());
  mixed.insert(mixed.end(), 300, 1.0 / 7.0);
  cases.push_back({"MixedChunksShortLast", mixed, 2.2});
  return cases;
}

TEST(CoordinateSeries, EveryFixComesBackBitForBitInTheSmallestForm) {
  for (const CoordinateCase& c : coordinateCases()) expectRoundTrip(c, &CoordinateSeries::fromDoubles);
}

TEST(CoordinateSeries, ReplacedFixReencodesItsChunkOnly) {
  // With a gap every nine rows, rows 0, 9 and 18 hold 0.0. The patches below thus turn a gap into
  // a fix at row 9 and a fix into a gap in the second chunk, besides changing the hemisphere and
  // storing a number that is no coordinate text.
  const std::vector<double> values = circuit(kSeriesChunkRows + 20, 41, 37, 'N', 0.3, 9);
  const CoordinateSeries original = CoordinateSeries::fromDoubles(values);
  for (const auto& [row, value] : std::vector<std::pair<int, double>>{
           {3, fix("41º37.1234S")}, {kSeriesChunkRows + 2, 0.0}, {9, fix("41º37.2N")}, {kSeriesChunkRows + 19, 0.1}}) {
    std::vector<double> expected = values;
    expected[std::size_t(row)] = value;
    expectSameBits(original.withValue(row, value), expected);
    expectSameBits(original, values);
  }
}

}  // namespace
