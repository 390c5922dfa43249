// Moving the current row in the real main window: list selection to pointer line, map marker and
// scroll bar, and one playback step, for a small and a big log.
#include "app/main_window.h"
#include "app/startup.h"
#include "bench_support.h"
#include "views/log_list.h"
#include "views/playback_clock.h"
#include "session/log_session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

struct Size {
  int rows;
  const char* suffix;
};
constexpr Size kSizes[] = {{10000, "10k"}, {1000000, "1m"}};
constexpr int kMoves = 2000;

}  // namespace

int main(int argc, char** argv) {
  const QString home = bench::useProgramFolder(QStringLiteral("current_row_home"));
  QDir().mkpath(home + QStringLiteral("/Data"));
  {
    QCoreApplication probe(argc, argv);
    for (const Size& s : kSizes) {
      const QString source = bench::generatedLog(s.rows);
      const QString log = home + QStringLiteral("/Data/Rows%1.txt").arg(QLatin1String(s.suffix));
      if (!bench::placeLog(source, log)) return 1;
    }
  }

  QApplication application(argc, argv);
  app::prepareApplication(application);
  views::ManualPlaybackClock* clock = nullptr;
  views::installPlaybackClockFactory([&clock](QObject*) {
    auto c = std::make_unique<views::ManualPlaybackClock>();
    clock = c.get();
    return c;
  });
  app::MainWindow window;
  window.show();
  QApplication::processEvents();

  double worstMedian = 0;
  for (const Size& s : kSizes) {
    window.session().open(QStringLiteral("Rows%1").arg(QLatin1String(s.suffix)));
    QApplication::processEvents();
    views::LogList* list = window.logList();
    if (list->model()->rowCount() != s.rows) {
      std::fprintf(stderr, "the log of %d rows did not open\n", s.rows);
      return 1;
    }

    // Rows anywhere in the log, as clicks on the list or the graph choose them.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> anyRow(0, s.rows - 1);
    std::vector<double> moves;
    for (int i = 0; i < kMoves; ++i) {
      const QModelIndex index = list->model()->index(anyRow(random), 0);
      bench::Stopwatch watch;
      list->setCurrentIndex(index);
      moves.push_back(watch.milliseconds() * 1000.0);
    }
    worstMedian = std::max(worstMedian, bench::median(moves));
    bench::report(std::string("current_row_move_us_") + s.suffix, bench::median(moves), "us");
    bench::report(std::string("current_row_move_max_us_") + s.suffix, *std::max_element(moves.begin(), moves.end()),
                  "us");

    // Playback steps from the middle of the log: SetCurrentPoint with the list kept in view.
    list->setCurrentIndex(list->model()->index(s.rows / 2, 0));
    window.findChild<QAbstractButton*>(QStringLiteral("EstatSys(2)"))->click();
    std::vector<double> steps;
    for (int i = 0; i < kMoves; ++i) {
      bench::Stopwatch watch;
      clock->advance(views::kPlaybackIntervalMs);
      steps.push_back(watch.milliseconds() * 1000.0);
    }
    window.findChild<QAbstractButton*>(QStringLiteral("EstatSys(0)"))->click();
    bench::report(std::string("playback_step_us_") + s.suffix, bench::median(steps), "us");
  }
  // The headline figure: the slower of the sizes.
  bench::report("current_row_move_us", worstMedian, "us");
  return 0;
}
