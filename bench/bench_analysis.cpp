// Flight analysis on the 1M-row benchmark log: statistics of the whole log and exceedance
// stretches with limits on five channels and their list (the rows already loaded, as in the window).
#include "analysis/channel_limits.h"
#include "analysis/exceedance_list.h"
#include "analysis/range_stats.h"
#include "analysis/row_time.h"
#include "bench_support.h"
#include "logdata/column_table.h"
#include "logdata/log_loader.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QString path = bench::generatedLog(1000000);
  logdata::ColumnTable table;
  const logdata::LoadResult loaded = bench::loadOnAllCores(path, table);
  // The figures below are named for 1M rows, so a log with any other row count ends the run
  // instead of being reported under those names.
  if (!loaded.ok || loaded.rowCount != 1000000) {
    std::fprintf(stderr, "the benchmark log did not load\n");
    return 1;
  }
  const logdata::LogStore& store = loaded.store;

  // Computed once and then handed to both the statistics and the exceedance list, so their timings
  // leave this cost out.
  analysis::RowTimes times;
  const double timesSeconds = bench::medianSeconds(3, [&] { times = analysis::rowTimesOf(store, table); });
  bench::report("row_times_1m_ms", timesSeconds * 1000.0, "ms");

  // Sums a result of every statistics run and feeds the exit status at the end, which keeps the
  // timed work from being dropped as unused.
  qint64 sink = 0;
  const double statsSeconds = bench::medianSeconds(7, [&] {
    const analysis::RangeStats s = analysis::rangeStats(store, table, 0, store.rowCount() - 1, times);
    sink += s.channels.empty() ? 0 : s.channels.front().count;
  });
  bench::report("stats_1m_ms", statsSeconds * 1000.0, "ms");

  // Limits the generated flight crosses now and then.
  std::vector<analysis::ColumnLimit> limits;
  // A column the table lacks gives a negative index and is skipped, so limits can hold fewer than
  // five entries. RPM gets only an upper bound, EcuBat and RxBat only a lower one.
  auto limit = [&](const char* name, std::optional<double> low, std::optional<double> high) {
    const int c = analysis::columnNamed(table, QString::fromLatin1(name));
    if (c >= 0) limits.push_back({c, {low, high}});
  };
  limit("EGT", 100, 700);
  limit("RPM", std::nullopt, 140000);
  limit("EcuBat", 7.9, std::nullopt);
  limit("RxBat", 5.5, std::nullopt);
  limit("G", -2, 3);
  std::size_t stretches = 0;
  const double marksSeconds = bench::medianSeconds(7, [&] {
    const analysis::Exceedances e = analysis::findExceedances(store, limits);
    // Reset in every run; otherwise the reported count would be the sum over all seven runs.
    stretches = 0;
    for (const auto& c : e.channels) stretches += c.stretches.size();
  });
  bench::report("exceedance_1m_ms", marksSeconds * 1000.0, "ms");
  bench::report("exceedance_1m_stretches", double(stretches), "stretches");

  // The exceedance list of the whole log from those stretches, EcuBat's joined within 20 rows.
  const analysis::Exceedances found = analysis::findExceedances(store, limits);
  // One entry per limit, in the same order: with all five columns present the row gaps are 0, 0,
  // 20, 0, 0.
  std::vector<analysis::ChannelMerge> merges;
  for (const analysis::ColumnLimit& l : limits)
    merges.push_back({l.column, l.column == analysis::columnNamed(table, QStringLiteral("EcuBat")) ? 20 : 0});
  std::size_t entries = 0;
  // The stretches were found beforehand, so this times only the building of the list.
  const double listSeconds = bench::medianSeconds(
      7, [&] { entries = analysis::listExceedances(store, found, merges, 0, store.rowCount() - 1, times).size(); });
  bench::report("exceedance_list_1m_ms", listSeconds * 1000.0, "ms");
  bench::report("exceedance_list_1m_entries", double(entries), "entries");
  return sink < 0 ? 1 : 0;
}
