// The fixes' longitudes or latitudes (decimal degrees, 0 for no fix), kept in chunks of rows, each
// in the smallest form that gives back every double bit for bit: degrees and minutes as integers
// with a count of minute decimals, small steps from one such position, or doubles.
#pragma once

#include "series_chunks.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace logdata {

class CoordinateSeries {
 public:
  CoordinateSeries() = default;
  // `rows` values, each chunk given later by setChunk.
  explicit CoordinateSeries(int rows);
  static CoordinateSeries fromDoubles(std::span<const double> values);

  int size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  double at(int i) const;
  // Writes values [first, end) to out.
  void copyTo(int first, int end, double* out) const;
  std::vector<double> toDoubles() const;

  // Chunk `chunk` (rows chunk * kSeriesChunkRows on) from its values, all of them. Threads may
  // set distinct chunks at the same time.
  void setChunk(int chunk, std::span<const double> values);
  // A copy with value i replaced: its chunk is encoded anew, the others are shared.
  CoordinateSeries withValue(int i, double value) const;
  // Bytes of the values' storage.
  std::size_t storageBytes() const;

  // The same values, bit for bit.
  friend bool operator==(const CoordinateSeries& a, const CoordinateSeries& b);

  struct Chunk;

 private:
  int m_size = 0;
  std::vector<std::shared_ptr<const Chunk>> m_chunks;
};

}  // namespace logdata
