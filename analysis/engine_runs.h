// Engine runs of one log, read straight from the file's bytes: when the turbine ran, how long, its peaks and fuel.
#pragma once

#include "analysis/row_time.h"
#include "logdata/log_loader.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <optional>
#include <vector>

namespace analysis {

// What makes a row run the engine and rows a run; read from the settings by the caller.
struct LogbookParams {
  double rpmThreshold = 20000;  // a row runs the engine at RPM >= this
  double gapSeconds = 5;        // running rows further apart than this end a run
  double minSeconds = 10;       // shorter runs are not counted
  // The "Logbook_RPM", "Logbook_Gap" and "Logbook_Min" settings (the settings store is not
  // thread-safe: read them on the thread that owns it and hand the values to the workers).
  static LogbookParams fromSettings();
  friend bool operator==(const LogbookParams&, const LogbookParams&) = default;
};

// A peak kept through a stretch of values: `to` becomes `v` when `v` has a value higher (lower)
// than it, or when `to` has none yet.
inline void raisePeak(std::optional<double>& to, const std::optional<double>& v) {
  if (v && (!to || *v > *to)) to = v;
}
inline void lowerPeak(std::optional<double>& to, const std::optional<double>& v) {
  if (v && (!to || *v < *to)) to = v;
}

struct EngineRun {
  int firstRow = 0;  // data rows (0: the line after the header) of the first and last running row
  int lastRow = 0;
  RowTime start;  // time of the first running row
  double durationSeconds = 0;
  // Over the rows firstRow..lastRow with a readable time, running or not; nothing when the
  // column is absent or holds no value in those rows.
  std::optional<double> maxRpm, maxEgt, minEcuBat;
  // Fuel at the first running row minus fuel at the last; nothing when either has no value.
  std::optional<double> fuelUsed;
  friend bool operator==(const EngineRun& a, const EngineRun& b) {
    return a.firstRow == b.firstRow && a.lastRow == b.lastRow && a.start.seconds == b.start.seconds &&
           a.start.hasDate == b.start.hasDate && a.durationSeconds == b.durationSeconds && a.maxRpm == b.maxRpm &&
           a.maxEgt == b.maxEgt && a.minEcuBat == b.minEcuBat && a.fuelUsed == b.fuelUsed;
  }
};

struct LogRuns {
  logdata::LoadError error = logdata::LoadError::None;  // Missing, Unreadable, NoHeader, Cancelled
  QString reason;                                       // the system's reason of Unreadable
  std::vector<EngineRun> runs;
  bool ok() const { return error == logdata::LoadError::None; }
};

// The runs of a log's bytes. Lines, the header search (a line starting with "Date" among the
// first ten), fields and numbers are read as the loader reads them; a field holds a value when
// it is not blank, and the value is its leading-number reading. `cancel`, when given, is polled.
LogRuns engineRunsOfBytes(const QByteArray& bytes, const LogbookParams& params,
                          const std::atomic<bool>* cancel = nullptr);
// The same for the file at `path` (Missing or Unreadable when it cannot be read).
LogRuns engineRunsOfFile(const QString& path, const LogbookParams& params, const std::atomic<bool>* cancel = nullptr);

}  // namespace analysis
