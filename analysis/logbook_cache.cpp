/*
 * Stores the runs of a folder's logs in one binary file and reads them back all or nothing. The
 * payload opens with the parameters the runs were found with, and its digest closes the file.
 * Reading checks the head, the digest, the parameters and then each count; a mismatch gives an
 * empty cache, with which buildLogbook reads the logs again. payloadOf and readLogbookCache must
 * keep the same field order and stream version, and a change of layout needs a new kVersion.
 */
#include "logbook_cache.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace analysis {

namespace {

constexpr quint32 kMagic = 0x41564c42;  // "AVLB"
constexpr quint32 kVersion = 2;
// More than any real log holds: a count above it means a damaged file, not an allocation.
constexpr quint32 kMaxCount = 1u << 24;

// An absent value is still written, as false and 0.0, so getOptional can read both fields without
// branching.
void putOptional(QDataStream& out, const std::optional<double>& v) { out << bool(v.has_value()) << v.value_or(0.0); }

bool getOptional(QDataStream& in, std::optional<double>& v) {
  bool has = false;
  double value = 0;
  in >> has >> value;
  v = has ? std::optional<double>(value) : std::nullopt;
  return in.status() == QDataStream::Ok;
}

QByteArray payloadOf(const LogbookParams& params, const LogbookCache& cache) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // Pinned so that a later Qt with another default stream format still writes and reads the same
  // bytes.
  out.setVersion(QDataStream::Qt_6_0);
  out << params.rpmThreshold << params.gapSeconds << params.minSeconds << quint32(cache.size());
  for (auto it = cache.constBegin(); it != cache.constEnd(); ++it) {
    out << it.key() << it->stamp.size << it->stamp.modifiedMs << quint32(it->runs.size());
    for (const EngineRun& run : it->runs) {
      // The casts fix the width in the file, whatever the row type is in memory.
      out << qint32(run.firstRow) << qint32(run.lastRow) << run.start.seconds << run.start.hasDate
          << run.durationSeconds;
      putOptional(out, run.maxRpm);
      putOptional(out, run.maxEgt);
      putOptional(out, run.minEcuBat);
      putOptional(out, run.fuelUsed);
    }
  }
  return bytes;
}

}  // namespace

QString logbookCacheFile(const QString& folder) {
  QString base = qEnvironmentVariable("AVELOR_CACHE");
  if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  const QFileInfo info(folder);
  // The canonical path resolves symbolic links, so two routes to one folder share a cache file. It
  // is empty for a path that does not exist, which is why the absolute path stands in then.
  const QString key = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
  // Hashing turns a path of any length and characters into 16 hex digits that fit in a file name.
  const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QDir(base).filePath(QStringLiteral("logbook-%1.cache").arg(QString::fromLatin1(hash)));
}

LogbookCache readLogbookCache(const QString& file, const LogbookParams& params) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = f.readAll();
  // magic, version, payload, then the SHA-1 of the payload: any damage is caught, not half read.
  constexpr int kHead = 8, kTail = 20;
  // Under 28 bytes the file cannot hold both the head and the digest.
  if (all.size() < kHead + kTail) return {};
  QDataStream head(all.left(kHead));
  quint32 magic = 0, version = 0;
  head >> magic >> version;
  if (magic != kMagic || version != kVersion) return {};
  const QByteArray payload = all.mid(kHead, all.size() - kHead - kTail);
  if (QCryptographicHash::hash(payload, QCryptographicHash::Sha1) != all.right(kTail)) return {};

  QDataStream in(payload);
  in.setVersion(QDataStream::Qt_6_0);
  LogbookParams stored;
  quint32 count = 0;
  in >> stored.rpmThreshold >> stored.gapSeconds >> stored.minSeconds >> count;
  // The parameters decide what counts as a run, so runs stored under other ones cannot be reused.
  // The count is checked before it sizes the reserve below.
  if (in.status() != QDataStream::Ok || !(stored == params) || count > kMaxCount) return {};
  LogbookCache cache;
  cache.reserve(static_cast<qsizetype>(count));
  for (quint32 i = 0; i < count; ++i) {
    QString name;
    CachedLog log;
    quint32 runs = 0;
    in >> name >> log.stamp.size >> log.stamp.modifiedMs >> runs;
    if (in.status() != QDataStream::Ok || runs > kMaxCount) return {};
    log.runs.resize(runs);
    for (EngineRun& run : log.runs) {
      qint32 first = 0, last = 0;
      in >> first >> last >> run.start.seconds >> run.start.hasDate >> run.durationSeconds;
      run.firstRow = first;
      run.lastRow = last;
      if (!getOptional(in, run.maxRpm) || !getOptional(in, run.maxEgt) || !getOptional(in, run.minEcuBat) ||
          !getOptional(in, run.fuelUsed))
        return {};
    }
    cache.insert(name, std::move(log));
  }
  // Left-over bytes mean the payload was not laid out as read here, so the entries are dropped as
  // well.
  if (!in.atEnd()) return {};
  return cache;
}

bool writeLogbookCache(const QString& file, const LogbookParams& params, const LogbookCache& cache) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  // QSaveFile writes to a temporary file and replaces the target only in commit, which also fails
  // after an earlier write error; the writes below therefore need no checks of their own.
  QSaveFile f(file);
  if (!f.open(QIODevice::WriteOnly)) return false;
  const QByteArray payload = payloadOf(params, cache);
  QByteArray head;
  // Two quint32 give the 8 bytes that readLogbookCache splits off as kHead.
  QDataStream(&head, QIODevice::WriteOnly) << kMagic << kVersion;
  f.write(head);
  f.write(payload);
  f.write(QCryptographicHash::hash(payload, QCryptographicHash::Sha1));
  return f.commit();
}

}  // namespace analysis
