// The program's one way of fanning work out over the cores: a job run on several threads, chunks of
// work taken in turn by them, or a row range split into fixed blocks with one result per block.
#pragma once

#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace logdata {

// The cores of this machine, at least one (the count may be unknown).
inline int coreCount() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }
// The threads to use: one per core, at most `most`, at least one.
inline int coresUpTo(int most) { return std::min(coreCount(), std::max(most, 1)); }

// Runs job(0..count-1) on `count` threads (the calling one included) and waits for all. The helpers
// are Qt's own threads: a foreign thread that makes a QObject (a QFile) is adopted by Qt, which on
// Windows watches it from a thread of its own that crashed as the short-lived helpers ended.
template <typename Job>
void runParallel(int count, const Job& job) {
  std::vector<std::unique_ptr<QThread>> workers;
  workers.reserve(static_cast<std::size_t>(std::max(count - 1, 0)));
  for (int t = 1; t < count; ++t) {
    workers.emplace_back(QThread::create([&job, t] { job(t); }));
    workers.back()->start();
  }
  job(0);
  for (const auto& w : workers) w->wait();
}

// Calls next() on each of up to `threads` threads until it returns a negative chunk; each thread
// first makes its own state with start(): a core busy with another program then holds up the work
// by one chunk, not by a share.
template <typename Start, typename Job>
void runChunksWith(int chunks, int threads, const Start& start, const Job& job) {
  std::atomic<int> next{0};
  runParallel(std::clamp(std::min(threads, chunks), 1, 256), [&](int) {
    auto state = start();
    for (int k = next.fetch_add(1, std::memory_order_relaxed); k < chunks;
         k = next.fetch_add(1, std::memory_order_relaxed))
      job(k, state);
  });
}

// Runs job(0..chunks-1) on up to `threads` threads, each taking the next chunk not yet taken.
template <typename Job>
void runChunks(int chunks, int threads, const Job& job) {
  runChunksWith(
      chunks, threads, [] { return 0; }, [&](int k, int) { job(k); });
}

// Rows per block: small enough to spread a zoomed range over the cores, large enough that a
// block's setting-up is nothing beside its rows.
inline constexpr int kRowsPerBlock = 8192;

// Calls work(firstRow, lastRow) for the blocks of first..last (inclusive) on every core and returns
// one result per block, in row order. The blocks do not depend on the number of threads, so a merge
// in block order gives the same figures on every machine.
template <typename Result, typename Work>
std::vector<Result> overRowBlocks(int first, int last, Work work) {
  if (first > last) return {};
  const long long span = static_cast<long long>(last) - first + 1;
  const int blocks = static_cast<int>((span + kRowsPerBlock - 1) / kRowsPerBlock);
  std::vector<Result> results(static_cast<std::size_t>(blocks));
  runChunks(blocks, coresUpTo(blocks), [&](int b) {
    const int from = first + b * kRowsPerBlock;
    const int to = static_cast<int>(std::min<long long>(static_cast<long long>(from) + kRowsPerBlock - 1, last));
    results[static_cast<std::size_t>(b)] = work(from, to);
  });
  return results;
}

}  // namespace logdata
