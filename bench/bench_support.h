// Helpers shared by the benchmarks: big generated logs, timing, peak memory, output lines.
#pragma once

#include "logdata/log_loader.h"

#include <QString>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Writes (once per run) a generated log of the given rows into the benchmark folder; returns its path.
QString generatedLog(int rows);
// A folder for this run's files (AVELOR_BENCH_DIR, else a temporary folder).
QString workFolder();

// Prints "name: value unit".
void report(const std::string& name, double value, const std::string& unit);

// A memory line of /proc/self/status ("VmRSS:", "VmHWM:") in MB; 0 when it cannot be read (Linux).
double statusMb(const char* key);
// Peak resident memory of this process in MB.
double peakRssMb();

// Starts a new high-water mark of resident memory from the current size (Linux).
void resetPeak();

// Puts the log at `target` as a link to `source` (a copy where links fail); false, with a line on
// stderr, when neither works.
bool placeLog(const QString& source, const QString& target);
// For benchmarks of the real window, before its application object exists: the offscreen platform
// unless one is chosen, and a program folder `folder` in the work folder (made if missing), with
// AVELOR_HOME and AVELOR_SETTINGS pointing the program at it. Returns the folder's path.
QString useProgramFolder(const QString& folder);
// useProgramFolder, with the generated log of `rows` rows as <logName>.txt in its Data folder.
// Returns the placed log's path; empty, with a line on stderr, when the log cannot be made or placed.
QString useGeneratedLogInProgramFolder(int argc, char** argv, int rows, const QString& folder, const QString& logName);
// The log at `path` read on every core into `table`; not ok, with a line on stderr, on failure.
logdata::LoadResult loadOnAllCores(const QString& path, logdata::ColumnTable& table);

class Stopwatch {
 public:
  Stopwatch() : m_start(std::chrono::steady_clock::now()) {}
  double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count(); }
  double milliseconds() const { return seconds() * 1000.0; }

 private:
  std::chrono::steady_clock::time_point m_start;
};

// The middle value (the upper middle one of an even count).
double median(std::vector<double> values);
// Median time in seconds of `runs` runs of `job`; `untimed` runs before each run, off the clock.
double medianSeconds(int runs, const std::function<void()>& job, const std::function<void()>& untimed = {});

// Value of "--name VALUE" on the command line, or empty.
QString argument(int argc, char** argv, const char* name);

}  // namespace bench
