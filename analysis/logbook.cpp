#include "logbook.h"

#include "analysis/logbook_cache.h"
#include "logdata/parallel_runs.h"

#include <cmath>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <algorithm>

namespace analysis {

namespace {

const QLatin1StringView kLogSuffix(".txt");

}  // namespace

QString logPath(const QString& folder, const QString& name) { return QDir(folder).filePath(name + kLogSuffix); }

// Unreadable files are listed too, so that the logbook can say why they are missing; a log is
// <name>.txt exactly (the open command copies any other spelling in under that name).
QStringList logNamesIn(const QString& folder) {
  const QDir dir(folder);
  const QStringList files =
      dir.entryList({QStringLiteral("*") + kLogSuffix}, QDir::Files | QDir::CaseSensitive, QDir::NoSort);
  std::vector<std::pair<QByteArray, QString>> named;
  named.reserve(static_cast<std::size_t>(files.size()));
  for (const QString& file : files) {
    if (!file.endsWith(kLogSuffix)) continue;
    const QString name = file.chopped(kLogSuffix.size());
    named.emplace_back(QFile::encodeName(name), name);
  }
  std::sort(named.begin(), named.end());
  QStringList names;
  names.reserve(static_cast<qsizetype>(named.size()));
  for (auto& n : named) names << n.second;
  return names;
}

Logbook buildLogbook(const QString& folder, const LogbookParams& params, const LogbookBuild& build) {
  Logbook book;
  const QStringList names = logNamesIn(folder);
  if (build.logsTotal) build.logsTotal->store(static_cast<int>(names.size()));
  const LogbookCache cache = build.cacheFile.isEmpty() ? LogbookCache{} : readLogbookCache(build.cacheFile, params);
  book.logs.resize(static_cast<std::size_t>(names.size()));

  std::atomic<bool> anyRead{false};
  const int threads = build.threads > 0 ? build.threads : logdata::coreCount();
  logdata::runChunks(static_cast<int>(names.size()), threads, [&](int i) {
    LogbookEntry& entry = book.logs[static_cast<std::size_t>(i)];
    entry.name = names[i];
    if (build.cancel && build.cancel->load(std::memory_order_relaxed)) {
      entry.runs.error = logdata::LoadError::Cancelled;
    } else {
      const QString path = logPath(folder, entry.name);
      // Taken before the read: a file that changes during the read no longer matches next time.
      entry.stamp = logdata::FileStamp::of(path);
      const auto cached = cache.constFind(entry.name);
      if (cached != cache.constEnd() && entry.stamp.valid() && cached->stamp == entry.stamp) {
        entry.runs.runs = cached->runs;
        entry.fromCache = true;
      } else {
        entry.runs = engineRunsOfFile(path, params, build.cancel);
        anyRead.store(true, std::memory_order_relaxed);
      }
    }
    if (build.logsDone) build.logsDone->fetch_add(1);
  });
  for (const LogbookEntry& e : book.logs)
    if (e.runs.error == logdata::LoadError::Cancelled) book.cancelled = true;

  // Only logs that were read whole go into the cache; one that failed is tried again next time.
  if (!build.cacheFile.isEmpty() && (anyRead.load() || cache.size() != static_cast<qsizetype>(book.logs.size()))) {
    LogbookCache fresh;
    for (const LogbookEntry& e : book.logs) {
      if (e.runs.ok() && e.stamp.valid()) fresh.insert(e.name, CachedLog{e.stamp, e.runs.runs});
      // A log the cancel left unread keeps what the cache knew of it.
      else if (e.runs.error == logdata::LoadError::Cancelled && cache.contains(e.name))
        fresh.insert(e.name, cache[e.name]);
    }
    writeLogbookCache(build.cacheFile, params, fresh);
  }
  return book;
}

LogbookTotals totalsOf(const Logbook& book) {
  LogbookTotals t;
  for (const LogbookEntry& e : book.logs) {
    for (const EngineRun& run : e.runs.runs) {
      ++t.runs;
      t.seconds += run.durationSeconds;
      raisePeak(t.maxRpm, run.maxRpm);
      raisePeak(t.maxEgt, run.maxEgt);
      lowerPeak(t.minEcuBat, run.minEcuBat);
      // Each run's fuel is finite; a sum past the double range would still read as inf.
      if (run.fuelUsed && std::isfinite(t.fuelUsed.value_or(0.0) + *run.fuelUsed))
        t.fuelUsed = t.fuelUsed.value_or(0.0) + *run.fuelUsed;
    }
  }
  return t;
}

double engineSecondsSince(const Logbook& book, std::optional<double> since) {
  double seconds = 0;
  for (const LogbookEntry& e : book.logs)
    for (const EngineRun& run : e.runs.runs)
      if (!since || (run.start.hasDate && run.start.seconds > *since)) seconds += run.durationSeconds;
  return seconds;
}

std::optional<double> rowClockSecondsOf(const QString& isoDateTime) {
  const QString text = isoDateTime.trimmed();
  if (text.isEmpty()) return std::nullopt;
  QDateTime at = QDateTime::fromString(text, Qt::ISODate);
  if (!at.isValid()) {
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (!day.isValid()) return std::nullopt;
    at = QDateTime(day, QTime(0, 0));
  }
  const qint64 days = at.date().toJulianDay() - QDate(1970, 1, 1).toJulianDay();
  return static_cast<double>(days) * 86400.0 + at.time().msecsSinceStartOfDay() / 1000.0;
}

}  // namespace analysis
