// The fixes' longitudes or latitudes (decimal degrees, 0 for no fix), kept in chunks of rows, each
// in the smallest form that gives back every double bit for bit: degrees and minutes as integers
// with a count of minute decimals, small steps from one such position, or doubles.
#pragma once

#include "series_chunks.h"

#include <span>
#include <utility>

namespace logdata {

struct CoordinateChunk;
extern template class ChunkedSeries<double, CoordinateChunk>;

class CoordinateSeries : public ChunkedSeries<double, CoordinateChunk> {
 public:
  using ChunkedSeries::ChunkedSeries;
  static CoordinateSeries fromDoubles(std::span<const double> values);

  // A copy with value i replaced: its chunk is encoded anew, the others are shared.
  CoordinateSeries withValue(int i, double value) const;

 private:
  explicit CoordinateSeries(ChunkedSeries series) : ChunkedSeries(std::move(series)) {}
};

}  // namespace logdata
