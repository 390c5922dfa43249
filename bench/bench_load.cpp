// Loading speed and memory of big logs, against a plain read of the same bytes.
// Peak memory is measured in a fresh child process that only loads the log, so generating
// the logs and the timing runs do not count.
#include "bench_support.h"
#include "core/utilities.h"
#include "logdata/column_table.h"
#include "logdata/log_loader.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kMb = 1e6;

QByteArray plainRead(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes(file.size(), Qt::Uninitialized);
  bytes.truncate(std::max<qint64>(file.read(bytes.data(), bytes.size()), 0));
  return bytes;
}

logdata::LoadResult loadOnce(const QString& path, int threads) {
  logdata::ColumnTable table;
  logdata::LoadOptions options;
  options.threads = threads;
  logdata::LoadResult result = logdata::loadLog(path, table, options);
  if (!result.ok) std::fprintf(stderr, "load failed: %s\n", qPrintable(result.errorText));
  return result;
}

// Memory of the store's value series: the drawn channels and the fixes.
double seriesMb(const logdata::LogStore& store) {
  std::size_t bytes = store.longitudes().storageBytes() + store.latitudes().storageBytes();
  for (int c = 0; c < logdata::kMaxColumns; ++c) bytes += store.series(c).storageBytes();
  return static_cast<double>(bytes) / kMb;
}

// What a timed run read stays alive until the next run's untimed part: letting the last log's
// memory go is not part of reading or loading the next one.
struct Kept {
  QByteArray bytes;
  logdata::LoadResult loaded;
  void release() {
    bytes = QByteArray();
    loaded = logdata::LoadResult();
  }
};

// Runs this program again to load the log once; returns the child's peak resident memory.
double peakOfFreshLoad(const char* self, const QString& path) {
  const std::string command =
      "'" + std::string(self) + "' --measure-peak '" + QFile::encodeName(path).toStdString() + "'";
  FILE* child = popen(command.c_str(), "r");
  if (!child) return 0.0;
  double peak = 0.0;
  char line[256];
  constexpr char kKey[] = "peak_rss_mb: ";
  while (std::fgets(line, sizeof line, child)) {
    const char* value = line + sizeof kKey - 1;
    if (std::strncmp(line, kKey, sizeof kKey - 1) == 0) peak = core::leadingNumber(value, std::strlen(value));
  }
  pclose(child);
  return peak;
}

// The figures of one existing log, each name starting with the prefix.
void measure(const char* self, const QString& path, const std::string& prefix) {
  const double mb = static_cast<double>(QFileInfo(path).size()) / kMb;
  auto name = [&](const char* figure) { return prefix + figure; };
  bench::report(name("file_mb"), mb, "MB");

  const double peak = peakOfFreshLoad(self, path);
  Kept kept;
  const auto release = [&] { kept.release(); };
  const double plain = bench::medianSeconds(
      3, [&] { kept.bytes = plainRead(path); }, release);
  const double load = bench::medianSeconds(
      3, [&] { kept.loaded = loadOnce(path, 1); }, release);
  const int rows = kept.loaded.rowCount;
  const double parallel = bench::medianSeconds(
      3, [&] { kept.loaded = loadOnce(path, 0); }, release);

  bench::report(name("load_mb_per_s"), mb / load, "MB/s");
  bench::report(name("plain_read_mb_per_s"), mb / plain, "MB/s");
  bench::report(name("load_vs_plain_read"), load / plain, "ratio");
  bench::report(name("load_peak_rss_mb"), peak, "MB");
  bench::report(name("load_ms"), load * 1000.0, "ms");
  bench::report(name("load_mb_per_s_all_cores"), mb / parallel, "MB/s");
  bench::report(name("load_rows_per_s"), rows / load, "rows/s");
}

}  // namespace

int main(int argc, char** argv) {
  const QString measurePeak = bench::argument(argc, argv, "measure-peak");
  if (!measurePeak.isEmpty()) {
    loadOnce(measurePeak, 1);
    bench::report("peak_rss_mb", bench::peakRssMb(), "MB");
    return 0;
  }

  const QString big = bench::generatedLog(1000000);
  const QString small = bench::generatedLog(100000);
  if (big.isEmpty() || small.isEmpty()) return 1;

  const double mb = static_cast<double>(QFileInfo(big).size()) / kMb;
  bench::report("file_1m_mb", mb, "MB");
  const double peak = peakOfFreshLoad(argv[0], big);
  Kept kept;
  const auto release = [&] { kept.release(); };
  const double plain = bench::medianSeconds(
      3, [&] { kept.bytes = plainRead(big); }, release);
  const double load = bench::medianSeconds(
      3, [&] { kept.loaded = loadOnce(big, 1); }, release);
  const int rows = kept.loaded.rowCount;
  const double series = seriesMb(kept.loaded.store);
  const double parallel = bench::medianSeconds(
      3, [&] { kept.loaded = loadOnce(big, 0); }, release);
  const double small100k = bench::medianSeconds(
      5, [&] { kept.loaded = loadOnce(small, 1); }, release);
  kept.release();

  bench::report("load_1m_mb_per_s", mb / load, "MB/s");
  bench::report("plain_read_1m_mb_per_s", mb / plain, "MB/s");
  // How many times longer loading takes than reading the same bytes.
  bench::report("load_1m_vs_plain_read", load / plain, "ratio");
  bench::report("load_1m_peak_rss_mb", peak, "MB");
  bench::report("load_1m_series_mb", series, "MB");
  bench::report("load_100k_ms", small100k * 1000.0, "ms");
  bench::report("load_1m_mb_per_s_all_cores", mb / parallel, "MB/s");
  bench::report("load_1m_rows_per_s", rows / load, "rows/s");

  const QString log = bench::argument(argc, argv, "log");
  if (!log.isEmpty()) {
    if (!QFileInfo(log).isFile()) {
      std::fprintf(stderr, "no such log: %s\n", qPrintable(log));
      return 1;
    }
    measure(argv[0], log, "log_");
  }
  return 0;
}
