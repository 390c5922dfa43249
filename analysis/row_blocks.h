// Splits a row range into fixed blocks and works them on every core, results merged in block order.
#pragma once

#include "logdata/parallel_runs.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace analysis {

// Rows per block: small enough to spread a zoomed range over the cores, large enough that a
// block's setting-up is nothing beside its rows.
inline constexpr int kRowsPerBlock = 8192;

// Calls work(block, firstRow, lastRow) for the blocks of first..last (inclusive) and returns one
// result per block, in row order. The blocks do not depend on the number of threads, so a merge
// in block order gives the same figures on every machine.
template <typename Result, typename Work>
std::vector<Result> overRowBlocks(int first, int last, Work work) {
  if (first > last) return {};
  const long long span = static_cast<long long>(last) - first + 1;
  const int blocks = static_cast<int>((span + kRowsPerBlock - 1) / kRowsPerBlock);
  std::vector<Result> results(static_cast<std::size_t>(blocks));
  logdata::runChunks(blocks, static_cast<int>(std::thread::hardware_concurrency()), [&](int b) {
    const int from = first + b * kRowsPerBlock;
    const int to = static_cast<int>(std::min<long long>(static_cast<long long>(from) + kRowsPerBlock - 1, last));
    results[static_cast<std::size_t>(b)] = work(from, to);
  });
  return results;
}

}  // namespace analysis
