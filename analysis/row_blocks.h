// Splits a row range into fixed blocks and works them on every core, results merged in block order.
#pragma once

#include <algorithm>
#include <atomic>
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
  std::atomic<int> next{0};
  auto worker = [&] {
    for (int b = next.fetch_add(1); b < blocks; b = next.fetch_add(1)) {
      const int from = first + b * kRowsPerBlock;
      const int to = static_cast<int>(std::min<long long>(static_cast<long long>(from) + kRowsPerBlock - 1, last));
      results[static_cast<std::size_t>(b)] = work(from, to);
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(blocks));
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(worker);
  worker();
  for (std::thread& h : helpers) h.join();
  return results;
}

}  // namespace analysis
