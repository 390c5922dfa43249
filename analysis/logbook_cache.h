// The logbook's cache: per log its file stamp and runs, so reopening over hundreds of logs reads none.
#pragma once

#include "analysis/engine_runs.h"
#include "logdata/file_stamp.h"

#include <QHash>
#include <QString>
#include <vector>

namespace analysis {

struct CachedLog {
  logdata::FileStamp stamp;
  std::vector<EngineRun> runs;
};
using LogbookCache = QHash<QString, CachedLog>;  // by log name

// The cache file of a log folder: in AVELOR_CACHE when set, else the per-user cache location;
// one file per folder, never in the folder itself (a .txt there would show as a log).
QString logbookCacheFile(const QString& folder);

// The cache as stored for these parameters; empty when the file is missing, damaged, of another
// format or made with other parameters.
LogbookCache readLogbookCache(const QString& file, const LogbookParams& params);
// Replaces the file whole (a failure leaves the old one); false when it cannot be written.
bool writeLogbookCache(const QString& file, const LogbookParams& params, const LogbookCache& cache);

}  // namespace analysis
