// The track coloured by a channel: the channel's values over the drawn rows split into bands of
// a ramp from blue (lowest) to red (highest), the same on the screen, in pictures and in KML.
#pragma once

#include "logdata/channel_series.h"

#include <QString>
#include <optional>

namespace logdata {
class ColumnTable;
class LogStore;
}  // namespace logdata

namespace analysis {

inline constexpr int kTrackColourBands = 16;

struct RgbColour {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend bool operator==(const RgbColour&, const RgbColour&) = default;
};

// The colour of band 0 (lowest) .. kTrackColourBands - 1 (highest): a hue from blue down to red
// at full saturation and value, in 8 bits a channel as the screen's colours round them.
RgbColour trackBandColour(int band);

struct TrackColouring {
  const logdata::ChannelSeries* values = nullptr;  // one value a row; NaN: no value
  float low = 0;                                   // the lowest and highest value over the drawn rows
  float high = 0;
  // The band of a value; -1 for a row without one.
  int bandOf(float value) const {
    if (!(value == value)) return -1;
    if (!(high > low)) return 0;
    const int band = int((value - low) / (high - low) * kTrackColourBands);
    return band < 0 ? 0 : band >= kTrackColourBands ? kTrackColourBands - 1 : band;
  }
};

// The column named `channel` (names compared trimmed); -1 for a blank name or one no column bears.
int trackColourColumn(const logdata::ColumnTable& table, const QString& channel);
// The colouring by that column over rows from..to: none for column -1, a column without values
// to draw, or rows with no value at all.
std::optional<TrackColouring> trackColouringOf(const logdata::LogStore& store, int column, int from, int to);

// The legend's number: up to six significant digits, with "." whatever the locale.
QString trackLegendNumber(float value);

}  // namespace analysis
