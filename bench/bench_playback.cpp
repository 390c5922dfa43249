// Cost of one tick of real-time playback on a big log: finding the row of the playback clock.
#include "analysis/playback_timeline.h"
#include "bench_support.h"
#include "logdata/column_table.h"
#include "logdata/log_loader.h"
#include "views/playback.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
constexpr int kRows = 1000000;
constexpr int kTicks = 20000;
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString path = bench::generatedLog(kRows);
  if (path.isEmpty()) return 1;
  logdata::ColumnTable table;
  const logdata::LoadResult loaded = bench::loadOnAllCores(path, table);
  if (!loaded.ok) return 1;
  bench::Stopwatch built;
  const analysis::PlaybackTimeline timeline(analysis::rowTimesOf(loaded.store, table));
  bench::report("playback_timeline_1m_ms", built.milliseconds(), "ms");

  const int rows = loaded.store.rowCount();
  auto owned = std::make_unique<views::ManualPlaybackClock>();
  views::ManualPlaybackClock* clock = owned.get();
  views::Playback::Hooks hooks;
  long shown = 0;
  hooks.setCurrentPoint = [&shown](int row) { shown += row; };
  hooks.timeline = [&timeline] { return &timeline; };
  hooks.rowCount = [rows] { return rows; };
  views::Playback playback(std::move(owned), hooks);
  playback.setSpeed(16);
  // Start in the middle of the log: the search runs over the whole of it.
  playback.setRow(kRows / 2);
  playback.play();
  std::vector<double> perTick;
  for (int i = 0; i < kTicks && playback.isRunning(); ++i) {
    bench::Stopwatch tick;
    clock->advance(views::kRealTimeIntervalMs);
    perTick.push_back(tick.seconds() * 1e6);
  }
  if (perTick.empty() || shown == 0) {
    std::fprintf(stderr, "playback did not move\n");
    return 1;
  }
  bench::report("playback_realtime_tick_us", bench::median(perTick), "us");
  return 0;
}
