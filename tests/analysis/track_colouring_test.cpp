// The track's colouring by a channel: which column, over which rows, and the band of each value.
#include "analysis/track_colouring.h"
#include "logdata/log_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// RPM 1000..1600 with a blank, a non-number and a row cut before RPM: 0 there, as the graph draws them.
const QByteArray kLog =
    "Date,Time,RPM\r\n"
    "18/07/16,10:00:00,1000\r\n"
    "18/07/16,10:00:01,   \r\n"
    "18/07/16,10:00:02,1600\r\n"
    "18/07/16,10:00:03,abc\r\n"
    "18/07/16,10:00:04,1300\r\n"
    "18/07/16,10:00:05\r\n";

// The low end is 0 wherever a blank, a non-number or a cut row lies in the range, because these
// count as values of 0. Rows 4 to 99 thus give 0 to 1300: row 4 has 1300 and row 5 ends before
// RPM.
TEST(TrackColouring, TheChannelsValuesOverTheDrawnRowsSpanTheRamp) {
  logdata::ColumnTable table;
  const logdata::LoadResult loaded = logdata::loadLogBytes(kLog, table, QStringLiteral("t"));
  const int rpm = analysis::trackColourColumn(table, QStringLiteral("RPM"));
  ASSERT_GE(rpm, 0);
  struct Case {
    const char* what;
    // Both ends of the range are included, so 2 to 2 is one row, whose low and high are equal.
    int column, from, to;
    bool coloured;
    float low, high;
  } cases[] = {
      {"the whole log", rpm, 0, 5, true, 0, 1600},
      {"one row", rpm, 2, 2, true, 1600, 1600},
      {"rows past the end are left out", rpm, 4, 99, true, 0, 1300},
      {"a range wholly past the end", rpm, 9, 12, false, 0, 0},
      {"no column", -1, 0, 5, false, 0, 0},
      {"an empty range", rpm, 4, 2, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto colouring = analysis::trackColouringOf(loaded.store, c.column, c.from, c.to);
    ASSERT_EQ(colouring.has_value(), c.coloured);
    // Without a colouring there are no limits to compare; the zeros in those cases are only
    // fillers.
    if (!colouring) continue;
    EXPECT_EQ(colouring->low, c.low);
    EXPECT_EQ(colouring->high, c.high);
  }
}

TEST(TrackColouring, EachValueFallsInItsBandAndTheEndsInTheEndBands) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // There are 16 bands. Over 0 to 16 each is 1 wide, so 0.99 is in band 0 and 1 in band 1. The top
  // value would land in band 16 and is held at 15. Over -8 to 8 the value 0 lies half way, in band
  // 8. A range without width puts its value in band 0 instead of dividing by zero, and NaN gives
  // -1 in both kinds of range.
  struct Case {
    float low, high, value;
    int band;
  } cases[] = {
      {0, 16, 0, 0},  {0, 16, 0.99f, 0}, {0, 16, 1, 1}, {0, 16, 8, 8}, {0, 16, 15.99f, 15}, {0, 16, 16, 15},
      {0, 16, -5, 0}, {0, 16, 40, 15},   {5, 5, 5, 0},  {-8, 8, 0, 8}, {0, 16, nan, -1},    {5, 5, nan, -1},
  };
  for (const Case& c : cases) {
    // The band depends only on the limits and the value, so no column data is needed here.
    const analysis::TrackColouring colouring{nullptr, c.low, c.high};
    EXPECT_EQ(colouring.bandOf(c.value), c.band) << c.low << ".." << c.high << ": " << c.value;
  }
}

TEST(TrackColouring, TheRampRunsFromBlueToRedAndTheLegendWritesAPoint) {
  EXPECT_EQ(analysis::trackBandColour(0), (analysis::RgbColour{0, 0, 255}));
  EXPECT_EQ(analysis::trackBandColour(analysis::kTrackColourBands - 1), (analysis::RgbColour{255, 0, 0}));
  // Bands outside the ramp take the colour of the nearest end. A caller that wants NaN left
  // uncoloured must therefore test for bandOf's -1 itself.
  EXPECT_EQ(analysis::trackBandColour(-3), analysis::trackBandColour(0));
  EXPECT_EQ(analysis::trackBandColour(99), analysis::trackBandColour(analysis::kTrackColourBands - 1));
  EXPECT_EQ(analysis::trackLegendNumber(8.25f), QStringLiteral("8.25"));
  EXPECT_EQ(analysis::trackLegendNumber(147590), QStringLiteral("147590"));
  EXPECT_EQ(analysis::trackLegendNumber(-0.5f), QStringLiteral("-0.5"));
}

}  // namespace
