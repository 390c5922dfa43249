/*
 * Turns a logbook into CSV text, one line per engine run in the order of the logs, followed by a
 * TOTAL line in the same columns. logbookCsvOfFolder covers the whole path from folder to text and
 * also returns a message for each log that could not be read.
 */
#include "logbook_csv.h"

#include "analysis/logbook_cache.h"
#include "logdata/load_messages.h"

#include <QDir>
#include <charconv>
#include <cmath>

namespace analysis {

namespace {

// Quotes a field only when it needs it: a,b stays one field as "a,b". Inner quotes are doubled
// before the outer pair is added, or the outer ones would be doubled too.
QByteArray csvText(const QString& text) {
  QByteArray bytes = text.toUtf8();
  if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') && !bytes.contains('\r')) return bytes;
  bytes.replace("\"", "\"\"");
  return '"' + bytes + '"';
}

}  // namespace

// An absent value gives an empty field rather than 0. Otherwise 2500.0 becomes 2500 and 0.1 stays
// 0.1, the shortest text that reads back as the same double, with a decimal point in any locale.
QByteArray csvNumber(std::optional<double> value) {
  if (!value) return {};
  const double v = *value;
  char buf[64];
  std::to_chars_result r;
  // Whole numbers as integers (no exponent), as long as a 64-bit integer holds them exactly.
  if (std::isfinite(v) && v == std::trunc(v) && std::abs(v) < 9.0e15)
    r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
  else
    r = std::to_chars(buf, buf + sizeof buf, v);
  return QByteArray(buf, static_cast<qsizetype>(r.ptr - buf));
}

QByteArray logbookCsv(const Logbook& book) {
  QByteArray out = "log,run,start,duration_s,max_rpm,max_egt,fuel_used,min_ecubat\n";
  for (const LogbookEntry& e : book.logs) {
    const QByteArray name = csvText(e.name);
    // Run numbers start again at 1 for each log.
    int number = 0;
    for (const EngineRun& run : e.runs.runs) {
      out += name + ',' + QByteArray::number(++number) + ',' + formatRowTime(run.start).toLatin1() + ',' +
             csvNumber(run.durationSeconds) + ',' + csvNumber(run.maxRpm) + ',' + csvNumber(run.maxEgt) + ',' +
             csvNumber(run.fuelUsed) + ',' + csvNumber(run.minEcuBat) + '\n';
    }
  }
  const LogbookTotals t = totalsOf(book);
  // The run column holds the number of runs here, and the start column stays empty.
  out += "TOTAL," + QByteArray::number(t.runs) + ",," + csvNumber(t.seconds) + ',' + csvNumber(t.maxRpm) + ',' +
         csvNumber(t.maxEgt) + ',' + csvNumber(t.fuelUsed) + ',' + csvNumber(t.minEcuBat) + '\n';
  return out;
}

QString logProblemText(const QString& folder, const LogbookEntry& entry) {
  const QString file = QDir::toNativeSeparators(logPath(folder, entry.name));
  return logdata::loadErrorText(entry.runs.error, file, entry.runs.reason);
}

LogbookCsvRun logbookCsvOfFolder(const QString& folder, const LogbookParams& params, bool useCache) {
  LogbookBuild build;
  // Left empty, cacheFile makes buildLogbook neither read nor write a cache.
  if (useCache) build.cacheFile = logbookCacheFile(folder);
  const Logbook book = buildLogbook(folder, params, build);
  LogbookCsvRun run;
  run.csv = logbookCsv(book);
  for (const LogbookEntry& e : book.logs)
    if (!e.runs.ok()) run.problems << logProblemText(folder, e);
  return run;
}

}  // namespace analysis
