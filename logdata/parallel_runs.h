// The loader's fan-out: a job run on several threads, or chunks of work taken in turn by them.
#pragma once

#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace logdata {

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
    for (int k = next.fetch_add(1, std::memory_order_relaxed); k < chunks; k = next.fetch_add(1, std::memory_order_relaxed))
      job(k, state);
  });
}

// Runs job(0..chunks-1) on up to `threads` threads, each taking the next chunk not yet taken.
template <typename Job>
void runChunks(int chunks, int threads, const Job& job) {
  runChunksWith(chunks, threads, [] { return 0; }, [&](int k, int) { job(k); });
}

// Calls job(0) .. job(count - 1), spread over at most maxThreads threads (this one included);
// returns when all have run. Jobs must not touch the same data.
inline void runJobs(int count, unsigned maxThreads, const std::function<void(int)>& job) {
  const unsigned threads = std::clamp(std::min(std::thread::hardware_concurrency(), maxThreads), 1u, unsigned(std::max(count, 1)));
  if (threads <= 1) {
    for (int i = 0; i < count; ++i) job(i);
    return;
  }
  auto worker = [&](unsigned first) {
    for (int i = int(first); i < count; i += int(threads)) job(i);
  };
  runParallel(int(threads), [&](int first) { worker(unsigned(first)); });
}

}  // namespace logdata
