// Engine logbook over a folder of logs: cold (every log read, all cores) and warm (from the cache).
#include "analysis/logbook.h"
#include "analysis/logbook_cache.h"
#include "bench_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kMb = 1e6;

// A folder of `count` logs, each a link to `source`.
QString folderOf(const QString& name, const QString& source, int count) {
  // Returns an empty string as soon as one log cannot be placed, which main takes as failure. The
  // index is padded to four digits, as in log_0007.txt.
  const QString folder = QDir(bench::workFolder()).filePath(name);
  QDir().mkpath(folder);
  for (int i = 0; i < count; ++i)
    if (!bench::placeLog(source, QDir(folder).filePath(QStringLiteral("log_%1.txt").arg(i, 4, 10, QLatin1Char('0')))))
      return {};
  return folder;
}

}  // namespace

int main() {
  // Has to come before the first logbook call, so that the cache location is already set when it
  // is looked up.
  qputenv("AVELOR_CACHE", QFile::encodeName(QDir(bench::workFolder()).filePath(QStringLiteral("cache"))));
  const analysis::LogbookParams params;

  const QString source = bench::generatedLog(100000);
  if (source.isEmpty()) return 1;
  const double logMb = static_cast<double>(QFileInfo(source).size()) / kMb;
  // Rounds up to at least 520 MB in total: logs of 6 MB would give 87 of them, 522 MB.
  const int count = static_cast<int>(std::ceil(520.0 / logMb));
  const QString cold = folderOf(QStringLiteral("logbook_cold"), source, count);
  if (cold.isEmpty()) return 1;
  int runs = 0;
  const double coldSeconds =
      bench::medianSeconds(3, [&] { runs = analysis::totalsOf(analysis::buildLogbook(cold, params)).runs; });
  // Only a warning: the timings are still reported.
  if (runs == 0) std::fprintf(stderr, "the generated logs hold no engine runs\n");
  bench::report("logbook_cold_mb", logMb * count, "MB");
  bench::report("logbook_cold_mb_per_s", logMb * count / coldSeconds, "MB/s");

  const QString warm = folderOf(QStringLiteral("logbook_warm"), bench::generatedLog(20000), 200);
  if (warm.isEmpty()) return 1;
  analysis::LogbookBuild build;
  build.cacheFile = analysis::logbookCacheFile(warm);
  // A cache left by an earlier run is removed first, so the untimed build below writes it anew and
  // the five timed builds then use that same file.
  QFile::remove(build.cacheFile);
  analysis::buildLogbook(warm, params, build);  // fills the cache
  const double warmSeconds = bench::medianSeconds(5, [&] { analysis::buildLogbook(warm, params, build); });
  bench::report("logbook_warm_ms", warmSeconds * 1000.0, "ms");
  return 0;
}
