// The engine logbook of a folder of logs: every counted run of every log, built in parallel, with totals.
#pragma once

#include "analysis/engine_runs.h"
#include "logdata/file_stamp.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <vector>

namespace analysis {

struct LogbookEntry {
  QString name;              // log name: the file name without ".txt"
  logdata::FileStamp stamp;  // the file when it was read
  LogRuns runs;              // or why the log could not be read
  bool fromCache = false;
};

struct Logbook {
  std::vector<LogbookEntry> logs;  // in byte order of their names
  bool cancelled = false;
};

struct LogbookBuild {
  int threads = 0;                            // 0: one per core
  const std::atomic<bool>* cancel = nullptr;  // polled between and inside logs
  std::atomic<int>* logsDone = nullptr;       // counts the logs finished, for a progress bar
  std::atomic<int>* logsTotal = nullptr;      // set once the folder is listed
  // The cache file to reuse and refresh (see logbook_cache.h); empty: no cache.
  QString cacheFile;
};

// The logs of a folder as the log file chooser lists them (the "*.txt" files), without ".txt",
// in byte order of their names (UTF-8 bytes).
QStringList logNamesIn(const QString& folder);
// The file of log `name` in `folder`: <folder>/<name>.txt.
QString logPath(const QString& folder, const QString& name);

// Runs of every log in the folder. Logs whose size and modification time match the cache take
// their runs from it; the rest are read. The cache is rewritten when anything changed (also after
// a cancel, with what was finished). Safe to call from any thread: it reads no settings.
Logbook buildLogbook(const QString& folder, const LogbookParams& params, const LogbookBuild& build = {});

struct LogbookTotals {
  int runs = 0;
  double seconds = 0;                                         // sum of the durations
  std::optional<double> maxRpm, maxEgt, fuelUsed, minEcuBat;  // fuel: sum of the runs that have it
};
LogbookTotals totalsOf(const Logbook& book);

// Engine seconds of the runs that start after `since` (seconds on the row clock: days since
// 1970-01-01 * 86400 + time of day, the recorder's wall clock). Runs without a date cannot be
// placed after a service and are left out. Without `since`, every run counts.
double engineSecondsSince(const Logbook& book, std::optional<double> since);
// A local date-time on the row clock (ISO text as "Logbook_Service" keeps it); nothing when unreadable.
std::optional<double> rowClockSecondsOf(const QString& isoDateTime);

}  // namespace analysis
