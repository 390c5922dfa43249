// The rows of one chunk of the store's value series (channels and coordinates).
#pragma once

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

}  // namespace logdata
