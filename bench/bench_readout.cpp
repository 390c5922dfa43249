// The readout under the pointer in the real main window on the 1M-row log: one mouse move over
// the graph to a new row, legend texts set, with a current row to take differences from.
#include "app/main_window.h"
#include "app/startup.h"
#include "bench_support.h"
#include "views/graph_surface.h"
#include "views/log_list.h"
#include "session/log_session.h"

#include <QApplication>
#include <QMouseEvent>
#include <cstdio>
#include <random>
#include <vector>

int main(int argc, char** argv) {
  if (bench::useGeneratedLogInProgramFolder(argc, argv, 1000000, QStringLiteral("readout_home"),
                                            QStringLiteral("Rows1m"))
          .isEmpty())
    return 1;
  QApplication application(argc, argv);
  app::prepareApplication(application);
  app::MainWindow window;
  window.show();
  window.session().open(QStringLiteral("Rows1m"));
  QApplication::processEvents();
  views::LogList* list = window.logList();
  if (list->model()->rowCount() != 1000000) {
    std::fprintf(stderr, "the 1M-row log did not open\n");
    return 1;
  }
  list->setCurrentIndex(list->model()->index(500000, 0));
  auto* surface = window.findChild<views::GraphSurface*>(QStringLiteral("Tapete"));
  auto move = [surface](double x) {
    QMouseEvent event(QEvent::MouseMove, QPointF(x, 10), surface->mapToGlobal(QPointF(x, 10)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &event);
  };
  move(1);  // the first readout reads the row times once per load
  std::mt19937 random(11);
  std::uniform_real_distribution<double> anyX(0, surface->width() - 1);
  std::vector<double> moves;
  for (int i = 0; i < 2000; ++i) {
    const double x = anyX(random);
    bench::Stopwatch watch;
    move(x);
    moves.push_back(watch.milliseconds() * 1000.0);
  }
  bench::report("readout_move_us", bench::median(moves), "us");
  return 0;
}
