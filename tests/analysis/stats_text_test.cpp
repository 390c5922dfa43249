/*
 * Checks the text shown for statistics: values, means, differences, distances and durations. The
 * number of decimals follows the fields: valueDecimals finds it for one value, channelDecimals for
 * a channel's figures, and the mean and difference texts take it as an argument. This keeps binary
 * rounding noise out of what is shown.
 */
#include "analysis/range_stats.h"
#include "analysis/stats_text.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
  const char* what;
  QString shown;
  const char* expected;
};

TEST(StatsText, FiguresAreRoundedToWhatTheFieldsCanSay) {
  // The figures have one or two decimals, and the check at the end expects the larger number, 2.
  analysis::ChannelStats battery;
  battery.minimum = 7.9;
  battery.maximum = 8.31;
  battery.first = 8.26;
  battery.last = 8.11;
  // A mean gets two decimals more than its fields, so 2 gives 8.1165, but never more than 15
  // significant digits: with 12 before the point only 3 remain. A duration is rounded to the
  // millisecond before it is split, so 59.9996 carries into the minute as 0:01:00 and no part ever
  // shows 60 seconds.
  const TextCase cases[] = {
      {"field value in its own digits", analysis::valueText(8.110000000000001 - 1e-15), "8.11"},
      {"integer field", analysis::valueText(136880), "136880"},
      {"negative field", analysis::valueText(-0.1), "-0.1"},
      {"value without noise", analysis::valueText(0.1 + 0.2), "0.3"},
      {"mean: two decimals more than the fields", analysis::meanText(8.11652000000003, 2), "8.1165"},
      {"mean of integer fields", analysis::meanText(423.456789, 0), "423.46"},
      {"mean keeps its zeros", analysis::meanText(5200, 0), "5200.00"},
      {"mean of a huge field", analysis::meanText(1e20, 0), "1e+20"},
      {"mean, 15 significant digits at most", analysis::meanText(123456789012.345678, 6), "123456789012.346"},
      {"difference to the fields' decimals", analysis::differenceText(8.11 - 8.26, 2), "-0.15"},
      {"small difference", analysis::differenceText(8.27 - 8.26, 2), "0.01"},
      {"difference that rounds to zero has no sign", analysis::differenceText(-1e-12, 2), "0.00"},
      {"integer difference", analysis::differenceText(-3.0, 0), "-3"},
      {"distance in km", analysis::distanceText(66495.05449533837), "66.50 km"},
      {"distance below 1 km", analysis::distanceText(850.4), "850 m"},
      {"no distance", analysis::distanceText(0), "0 m"},
      {"just under 1 km rounds to metres", analysis::distanceText(999.4), "999 m"},
      {"seconds to the millisecond", analysis::secondsText(12.500000000001), "12.5"},
      {"whole seconds", analysis::secondsText(1499), "1499"},
      {"duration", analysis::durationText(1499), "1499 s (0:24:59)"},
      {"duration with a fraction", analysis::durationText(3723.5), "3723.5 s (1:02:03.5)"},
      {"fraction that rounds up to the next second", analysis::durationText(59.9996), "60 s (0:01:00)"},
      {"backwards duration", analysis::durationText(-2.5), "-2.5 s (-0:00:02.5)"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.shown.toStdString(), c.expected) << c.what;

  // 0.1 + 0.2 has one decimal here: the noise in its last digits does not count, or each text
  // built on it would grow to 17 digits.
  const struct {
    double value;
    int decimals;
  } decimals[] = {{650, 0}, {8.25, 2}, {-0.1, 1}, {0.000015, 6}, {1e20, 0}, {0.1 + 0.2, 1}};
  for (const auto& d : decimals) EXPECT_EQ(analysis::valueDecimals(d.value), d.decimals) << d.value;
  EXPECT_EQ(analysis::channelDecimals(battery), 2);
}

}  // namespace
