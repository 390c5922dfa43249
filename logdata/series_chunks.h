// Value series of the store (channels and coordinates) kept in chunks of rows, each chunk in a
// form of its own that gives back every value bit for bit.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace logdata {

// The loader parses rows in runs of whole chunks, so that each chunk is encoded once.
inline constexpr int kSeriesChunkShift = 12;
inline constexpr int kSeriesChunkRows = 1 << kSeriesChunkShift;

// Chunks needed for `rows` values.
inline int seriesChunkCount(int rows) { return rows <= 0 ? 0 : (rows - 1) / kSeriesChunkRows + 1; }
// Values of chunk `chunk` of a series of `rows` values.
inline int seriesChunkRows(int rows, int chunk) {
  const int left = rows - chunk * kSeriesChunkRows;
  return left < kSeriesChunkRows ? left : kSeriesChunkRows;
}

// What a channel and a coordinate series share. Chunk is defined where the members are
// (series_chunks_impl.h), with: static encode(const Value*, int n) giving a shared chunk,
// at(j), copyTo(from, to, out) and storageBytes(). Chunks are shared between copies.
template <typename Value, typename Chunk>
class ChunkedSeries {
 public:
  ChunkedSeries() = default;
  // `rows` values, each chunk given later by setChunk.
  explicit ChunkedSeries(int rows);

  int size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  Value at(int i) const;
  // Writes values [first, end) to out.
  void copyTo(int first, int end, Value* out) const;
  std::vector<Value> values() const;

  // Chunk `chunk` (rows chunk * kSeriesChunkRows on) from its values, all of them. Threads may
  // set distinct chunks at the same time.
  void setChunk(int chunk, std::span<const Value> values);
  // Bytes of the values' storage (what the forms cost, for benchmarks and tests).
  std::size_t storageBytes() const;

  // The same values, bit for bit.
  bool operator==(const ChunkedSeries& other) const;

 protected:
  // A series of the values.
  static ChunkedSeries filled(std::span<const Value> values);
  // A copy with value i replaced: its chunk is encoded anew, the others are shared.
  ChunkedSeries replaced(int i, Value value) const;

  int m_size = 0;
  std::vector<std::shared_ptr<const Chunk>> m_chunks;
};

}  // namespace logdata
