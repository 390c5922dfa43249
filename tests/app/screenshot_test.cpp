// Pictures of the main window for the README: written only when AVELOR_SCREENSHOTS names a folder.
#include "app/main_window.h"
#include "support/test_env.h"
#include "support/window_fixture.h"
#include "session/log_session.h"
#include "views/face_button.h"
#include "views/graph_surface.h"
#include "views/log_list.h"

#include <QDir>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The wait runs the event loop so that pending layout and painting are done before the grab. The
// folder must exist, as saving a pixmap does not create it; a failed save is reported and the
// remaining pictures are still tried.
void save(QWidget& window, const QString& folder, const char* file) {
  QTest::qWait(150);
  EXPECT_TRUE(window.grab().save(QDir(folder).filePath(QLatin1String(file)))) << file;
}

TEST(Screenshots, NormalViewWindowModeAndZoom) {
  const QString folder = qEnvironmentVariable("AVELOR_SCREENSHOTS");
  if (folder.isEmpty()) GTEST_SKIP() << "AVELOR_SCREENSHOTS names the folder for the pictures";
  testing_env::installSampleLog();
  app::MainWindow window;
  window.show();
  window.session().open(QStringLiteral("Demo_Flight"));
  const int row = 1320;
  auto* list = window.logList();
  list->setCurrentIndex(list->model()->index(row, 0));
  list->scrollTo(list->currentIndex(), QAbstractItemView::PositionAtCenter);
  window.session().setCurrentRow(row);
  save(window, folder, "main_window.png");

  auto* surface = window.findChild<views::GraphSurface*>(QStringLiteral("Tapete"));
  window.findChild<views::FaceButton*>(QStringLiteral("Enfinestrar(1)"))->click();
  // Row 1320 lies between the two frame positions, 700 and 1900, so it stays inside the framed
  // span.
  testing_env::dragFrame(window, 0, surface->xForRow(700));
  testing_env::dragFrame(window, 1, surface->xForRow(1900));
  // Set again before each picture, so that all three show row 1320 whatever the clicks and drags
  // did to the current row.
  window.session().setCurrentRow(row);
  save(window, folder, "window_mode.png");

  window.findChild<views::FaceButton*>(QStringLiteral("LoZoom"))->click();
  window.session().setCurrentRow(row);
  save(window, folder, "zoomed.png");
}

}  // namespace
