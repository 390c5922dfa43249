// Opening a big log in the real main window: the whole load with list, graph and map, then scrolling.
#include "app/main_window.h"
#include "app/startup.h"
#include "bench_support.h"
#include "core/allocator_arenas.h"
#include "views/log_list.h"
#include "session/log_session.h"

#include <QApplication>
#include <QScrollBar>
#include <cstdio>

namespace {

constexpr int kRows = 1000000;

}  // namespace

int main(int argc, char** argv) {
  core::useFewAllocatorArenas();  // as the viewer's own start does
  if (bench::useGeneratedLogInProgramFolder(argc, argv, kRows, QStringLiteral("open_home"), QStringLiteral("Big"))
          .isEmpty())
    return 1;

  QApplication application(argc, argv);
  app::prepareApplication(application);
  app::MainWindow window;
  window.show();
  QApplication::processEvents();

  // Until the window has painted the new log: the list can be scrolled from then on.
  bench::Stopwatch open;
  window.session().open(QStringLiteral("Big"));
  window.repaint();
  QApplication::processEvents();
  bench::report("open_1m_ms", open.milliseconds(), "ms");

  views::LogList* list = window.logList();
  bench::Stopwatch scroll;
  for (int step = 1; step <= 20; ++step) {
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() * step / 20);
    list->viewport()->repaint();
  }
  bench::report("open_1m_list_scroll_20_pages_ms", scroll.milliseconds(), "ms");

  bench::Stopwatch select;
  list->setCurrentIndex(list->model()->index(kRows - 10, 0));
  list->viewport()->repaint();
  bench::report("open_1m_list_select_ms", select.milliseconds(), "ms");
  bench::report("open_1m_peak_rss_mb", bench::peakRssMb(), "MB");
  return 0;
}
