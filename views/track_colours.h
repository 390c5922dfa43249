// The track coloured by a channel: the channel's values over the drawn rows split into bands of
// a ramp from blue (lowest) to red (highest), the same on the screen, in pictures and in KML.
#pragma once

#include "logdata/channel_series.h"

#include <QColor>
#include <QString>
#include <optional>

class QPainter;
class QRectF;

namespace logdata {
class ColumnTable;
class LogStore;
}

namespace views {

inline constexpr int kTrackColourBands = 16;

// The colour of band 0 (lowest) .. kTrackColourBands - 1 (highest).
QColor trackBandColour(int band);

struct TrackColouring {
  const logdata::ChannelSeries* values = nullptr;  // one value a row; NaN: no value
  float low = 0;   // the lowest and highest value over the drawn rows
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

// The legend in the top right corner of the target: the ramp, the highest value over it and the
// lowest under it, on a light box.
void drawTrackLegend(QPainter& painter, const QRectF& target, const TrackColouring& colouring);

// The legend's number: up to six significant digits, with "." whatever the locale.
QString trackLegendNumber(float value);

}  // namespace views
