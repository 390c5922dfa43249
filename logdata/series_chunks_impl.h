// The members of ChunkedSeries, for the files that define a Chunk and instantiate the series.
#pragma once

#include "series_chunks.h"

#include <algorithm>
#include <cstring>

namespace logdata {

// A negative row count gives an empty series. The chunk pointers start null, and at, copyTo and
// values follow them unchecked, so every chunk to be read must first be given to setChunk.
template <typename Value, typename Chunk>
ChunkedSeries<Value, Chunk>::ChunkedSeries(int rows)
    : m_size(std::max(rows, 0)), m_chunks(static_cast<std::size_t>(seriesChunkCount(rows))) {}

template <typename Value, typename Chunk>
Value ChunkedSeries<Value, Chunk>::at(int i) const {
  // The high bits of the row pick the chunk and the low 12 its place there: row 5000 is value 904
  // of chunk 1.
  return m_chunks[static_cast<std::size_t>(i >> kSeriesChunkShift)]->at(i & (kSeriesChunkRows - 1));
}

template <typename Value, typename Chunk>
void ChunkedSeries<Value, Chunk>::copyTo(int first, int end, Value* out) const {
  // One piece per chunk touched: rows 4000 to 9000 are copied as 96, 4096 and 808 values. An empty
  // range touches no chunk.
  while (first < end) {
    const int c = first >> kSeriesChunkShift;
    const int start = c << kSeriesChunkShift;
    const int to = std::min(end, start + kSeriesChunkRows);
    m_chunks[static_cast<std::size_t>(c)]->copyTo(first - start, to - start, out);
    out += to - first;
    first = to;
  }
}

template <typename Value, typename Chunk>
std::vector<Value> ChunkedSeries<Value, Chunk>::values() const {
  std::vector<Value> values(static_cast<std::size_t>(m_size));
  copyTo(0, m_size, values.data());
  return values;
}

template <typename Value, typename Chunk>
void ChunkedSeries<Value, Chunk>::setChunk(int chunk, std::span<const Value> values) {
  // Only this series' pointer changes, so copies sharing the old chunk keep their values. The
  // vector is never resized here, which lets threads fill distinct chunks.
  m_chunks[static_cast<std::size_t>(chunk)] = Chunk::encode(values.data(), static_cast<int>(values.size()));
}

template <typename Value, typename Chunk>
std::size_t ChunkedSeries<Value, Chunk>::storageBytes() const {
  // A chunk shared between series counts in full in each of them.
  std::size_t bytes = m_chunks.capacity() * sizeof(m_chunks[0]);
  for (const auto& chunk : m_chunks) bytes += chunk ? chunk->storageBytes() : 0;
  return bytes;
}

template <typename Value, typename Chunk>
bool ChunkedSeries<Value, Chunk>::operator==(const ChunkedSeries& other) const {
  if (m_size != other.m_size) return false;
  Value a[kSeriesChunkRows];
  Value b[kSeriesChunkRows];
  for (int c = 0; c < static_cast<int>(m_chunks.size()); ++c) {
    const auto k = static_cast<std::size_t>(c);
    // A shared chunk is equal without being decoded; after replaced() this spares all chunks but
    // one.
    if (m_chunks[k] == other.m_chunks[k]) continue;
    const int n = seriesChunkRows(m_size, c);
    m_chunks[k]->copyTo(0, n, a);
    other.m_chunks[k]->copyTo(0, n, b);
    // Bits are compared, not numbers: for floating-point values 0.0 and -0.0 differ, while a NaN
    // equals one of the same bits.
    if (std::memcmp(a, b, sizeof(Value) * static_cast<std::size_t>(n)) != 0) return false;
  }
  return true;
}

template <typename Value, typename Chunk>
ChunkedSeries<Value, Chunk> ChunkedSeries<Value, Chunk>::filled(std::span<const Value> values) {
  ChunkedSeries series(static_cast<int>(values.size()));
  for (int c = 0; c < static_cast<int>(series.m_chunks.size()); ++c)
    series.setChunk(c, values.subspan(static_cast<std::size_t>(c) * kSeriesChunkRows,
                                      static_cast<std::size_t>(seriesChunkRows(series.m_size, c))));
  return series;
}

template <typename Value, typename Chunk>
ChunkedSeries<Value, Chunk> ChunkedSeries<Value, Chunk>::replaced(int i, Value value) const {
  // Copies the pointers, not the chunks. The row must lie within the series, as i is not checked.
  ChunkedSeries copy = *this;
  const int c = i >> kSeriesChunkShift;
  Value values[kSeriesChunkRows];
  const int n = seriesChunkRows(m_size, c);
  m_chunks[static_cast<std::size_t>(c)]->copyTo(0, n, values);
  values[i - (c << kSeriesChunkShift)] = value;
  copy.setChunk(c, std::span<const Value>(values, static_cast<std::size_t>(n)));
  return copy;
}

}  // namespace logdata
