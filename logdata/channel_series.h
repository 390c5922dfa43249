// A channel's values for drawing, kept in chunks of rows, each in the smallest form that gives
// back every float bit for bit: one value, a ramp, small integers with a count of decimals, or
// floats.
#pragma once

#include "series_chunks.h"

#include <span>
#include <utility>

namespace logdata {

struct ChannelChunk;
extern template class ChunkedSeries<float, ChannelChunk>;

class ChannelSeries : public ChunkedSeries<float, ChannelChunk> {
 public:
  // The lowest and highest value of a range; NaN is passed over (both NaN when every value is).
  // +0 and -0 compare equal: which of them is returned is not fixed.
  struct Extremes {
    float lowest;
    float highest;
  };

  using ChunkedSeries::ChunkedSeries;
  static ChannelSeries fromFloats(std::span<const float> values);

  // Values [first, end), first < end.
  Extremes extremes(int first, int end) const;
  // A copy with value i replaced: its chunk is encoded anew, the others are shared.
  ChannelSeries withValue(int i, float value) const;

 private:
  explicit ChannelSeries(ChunkedSeries series) : ChunkedSeries(std::move(series)) {}
};

}  // namespace logdata
