#include "track_colouring.h"

#include "logdata/column_table.h"
#include "logdata/log_store.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

// Half up, in single precision, as the colour's own arithmetic rounds (the ramp's values are >= 0).
int roundedUp(float value) { return int(value + 0.5f); }

// A share 0..1 of a channel in 8 bits, through the 16 bits the screen's colours keep it in, so
// that the bands read the same as a colour picked from the hue wheel.
int eightBits(float share) {
  const int sixteen = roundedUp(share * 65535.0f);
  return (sixteen - (sixteen >> 8) + 0x80) >> 8;
}

}  // namespace

RgbColour trackBandColour(int band) {
  band = std::clamp(band, 0, kTrackColourBands - 1);
  // Hue from blue (240 degrees) down to red: cold for low values, hot for high ones; in hundredths
  // of a degree, then in sixths of the wheel.
  const double t = double(band) / double(kTrackColourBands - 1);
  const int hundredths = roundedUp(float((1.0 - t) * 240.0 / 360.0) * 36000.0f);
  const float sixths = hundredths == 36000 ? 0.0f : float(hundredths) / 6000.0f;
  const int sector = int(sixths);
  const float fraction = sixths - float(sector);
  const float falling = 1.0f - fraction;
  const float rising = 1.0f - falling;
  float r = 0, g = 0, b = 0;
  switch (sector) {
    case 0: r = 1, g = rising; break;
    case 1: r = falling, g = 1; break;
    case 2: g = 1, b = rising; break;
    case 3: g = falling, b = 1; break;
    case 4: r = rising, b = 1; break;
    default: r = 1, b = falling; break;
  }
  return {eightBits(r), eightBits(g), eightBits(b)};
}

int trackColourColumn(const logdata::ColumnTable& table, const QString& channel) {
  const QString wanted = channel.trimmed();
  if (wanted.isEmpty()) return -1;
  for (int c = 0; c < table.presentCount(); ++c)
    if (table[c].name.trimmed() == wanted) return c;
  return -1;
}

std::optional<TrackColouring> trackColouringOf(const logdata::LogStore& store, int column, int from, int to) {
  if (column < 0) return std::nullopt;
  const logdata::ChannelSeries& values = store.series(column);
  from = std::max(from, 0);
  to = std::min(to, values.size() - 1);
  if (to < from) return std::nullopt;
  const logdata::ChannelSeries::Extremes e = values.extremes(from, to + 1);
  if (!std::isfinite(e.lowest) || !std::isfinite(e.highest)) return std::nullopt;
  return TrackColouring{&values, e.lowest, e.highest};
}

QString trackLegendNumber(float value) { return QString::number(double(value), 'g', 6); }

}  // namespace analysis
