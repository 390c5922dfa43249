// Statistics figures as people read them: rounded to what the log's fields can say, "." always.
#pragma once

#include <QString>

namespace analysis {

struct ChannelStats;

// A value read from a text field, in the field's own digits: the shortest form with up to 15
// significant digits, so binary noise (8.110000000000001) cannot appear.
QString valueText(double value);
// Decimals of that form: 8.25 has 2, 650 has 0.
int valueDecimals(double value);
// Decimals of a channel's fields as its minimum, maximum, first and last show them.
int channelDecimals(const ChannelStats& channel);
// A mean: two decimals more than the fields have, at most 15 significant digits.
QString meanText(double mean, int fieldDecimals);
// A difference of two field values rounded to the fields' decimals: 8.16 - 8.31 reads -0.15.
QString differenceText(double difference, int decimals);
// Distance flown: "850 m" below 1 km, else kilometres with two decimals ("66.50 km").
QString distanceText(double metres);
// Seconds to the millisecond, trailing zeros dropped ("12.5").
QString secondsText(double seconds);
// A duration as seconds and clock: "1499 s (0:24:59)", "-2.5 s (-0:00:02.5)".
QString durationText(double seconds);

}  // namespace analysis
