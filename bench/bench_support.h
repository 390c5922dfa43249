// Helpers shared by the benchmarks: big generated logs, timing, peak memory, output lines.
#pragma once

#include <QString>
#include <chrono>
#include <string>

namespace bench {

// Writes (once per run) a generated log of the given rows into the benchmark folder; returns its path.
QString generatedLog(int rows);
// A folder for this run's files (AVELOR_BENCH_DIR, else a temporary folder).
QString workFolder();

// Prints "name: value unit".
void report(const std::string& name, double value, const std::string& unit);

// Peak resident memory of this process in MB.
double peakRssMb();

class Stopwatch {
 public:
  Stopwatch() : m_start(std::chrono::steady_clock::now()) {}
  double seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
  }
  double milliseconds() const { return seconds() * 1000.0; }

 private:
  std::chrono::steady_clock::time_point m_start;
};

// Value of "--name VALUE" on the command line, or empty.
QString argument(int argc, char** argv, const char* name);

}  // namespace bench
