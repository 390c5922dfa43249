// Runs independent drawing jobs side by side on a few threads and waits for all of them.
#pragma once

#include "logdata/parallel_runs.h"

#include <algorithm>
#include <functional>
#include <thread>

namespace views {

// Calls job(0) .. job(count - 1), spread over at most maxThreads threads (this one included);
// returns when all have run. Jobs must not touch the same data, except as PixelCanvas allows.
inline void runJobs(int count, unsigned maxThreads, const std::function<void(int)>& job) {
  const unsigned threads = std::clamp(std::min(std::thread::hardware_concurrency(), maxThreads), 1u, unsigned(std::max(count, 1)));
  if (threads <= 1) {
    for (int i = 0; i < count; ++i) job(i);
    return;
  }
  auto worker = [&](unsigned first) {
    for (int i = int(first); i < count; i += int(threads)) job(i);
  };
  logdata::runParallel(int(threads), [&](int first) { worker(unsigned(first)); });
}

}  // namespace views
