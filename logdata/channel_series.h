// A channel's values for drawing, kept in chunks of rows, each in the smallest form that gives
// back every float bit for bit: one value, small integers with a count of decimals, or floats.
#pragma once

#include "series_chunks.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace logdata {

class ChannelSeries {
 public:
  // The lowest and highest value of a range; NaN is passed over (both NaN when every value is).
  // +0 and -0 compare equal: which of them is returned is not fixed.
  struct Extremes {
    float lowest;
    float highest;
  };

  ChannelSeries() = default;
  // `rows` values, each chunk given later by setChunk.
  explicit ChannelSeries(int rows);
  static ChannelSeries fromFloats(std::span<const float> values);

  int size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  float at(int i) const;
  // Values [first, end), first < end.
  Extremes extremes(int first, int end) const;
  // Writes values [first, end) to out.
  void copyTo(int first, int end, float* out) const;
  std::vector<float> toFloats() const;

  // Chunk `chunk` (rows chunk * kSeriesChunkRows on) from its values, all of them. Threads may
  // set distinct chunks at the same time.
  void setChunk(int chunk, std::span<const float> values);
  // A copy with value i replaced: its chunk is encoded anew, the others are shared.
  ChannelSeries withValue(int i, float value) const;
  // Bytes of the values' storage (what the forms cost, for benchmarks and tests).
  std::size_t storageBytes() const;

  // The same values, bit for bit.
  friend bool operator==(const ChannelSeries& a, const ChannelSeries& b);

  struct Chunk;

 private:
  int m_size = 0;
  std::vector<std::shared_ptr<const Chunk>> m_chunks;
};

}  // namespace logdata
