// The gyro panel in the real main window: stored settings, drawing on row changes, drag, restart.
#include "app/main_window.h"
#include "core/settings.h"
#include "support/window_fixture.h"
#include "views/gyro_panel.h"
#include "views/log_list.h"
#include "session/log_session.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void openLog(app::MainWindow& w) {
  testing_env::writeGeneratedLog("Flight", 200);
  w.session().open("Flight");
}

views::GyroPanel* giro(app::MainWindow& w) { return w.findChild<views::GyroPanel*>("Giro"); }

void selectRow(app::MainWindow& w, int row) {
  auto* list = w.findChild<views::LogList*>("Llista");
  list->setCurrentIndex(list->model()->index(row, 0));
}

TEST(GyroWindow, StoredSettingsShowABigSquareInFrontThatDragsAndIsRemembered) {
  core::writeSetting("GyroVisible", "1");
  core::writeSetting("GyroSize", "2");
  core::writeSetting("GyroLeft", "3000");
  core::writeSetting("GyroTop", "1500");
  {
    app::MainWindow w;
    w.show();
    views::GyroPanel* panel = giro(w);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());  // hidden until a log is open
    openLog(w);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->sideTwips(), 4995);
    EXPECT_EQ(panel->size(), QSize(333, 333));
    EXPECT_EQ(panel->pos(), QPoint(200, 100));
    // In front of the views: the topmost widget at its centre is the panel itself.
    EXPECT_EQ(panel->parentWidget()->childAt(panel->geometry().center()), panel);

    selectRow(w, 57);
    ASSERT_TRUE(panel->drawnLine());
    EXPECT_EQ(*panel->drawnLine(), QLineF(10, 10, 1200, 1200));

    // 40 px right and 20 px down: 600 and 300 twips.
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(panel, QPoint(90, 70));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_DOUBLE_EQ(panel->leftTwips(), 3600);
    EXPECT_DOUBLE_EQ(panel->topTwips(), 1800);
    EXPECT_EQ(panel->pos(), QPoint(240, 120));
    w.findChild<QAction*>("M_exit")->trigger();
  }
  EXPECT_EQ(core::readSetting("GyroLeft", "x"), "3600");
  EXPECT_EQ(core::readSetting("GyroTop", "x"), "1800");
  app::MainWindow again;
  again.show();
  openLog(again);
  EXPECT_EQ(giro(again)->pos(), QPoint(240, 120));
  EXPECT_TRUE(giro(again)->isVisible());
}

TEST(GyroWindow, HiddenGyroIsNotDrawnUntilShownAgain) {
  app::MainWindow w;
  w.show();
  openLog(w);
  views::GyroPanel* panel = giro(w);
  EXPECT_FALSE(panel->isVisible());
  selectRow(w, 5);
  EXPECT_FALSE(panel->drawnLine());
  w.findChild<QAction*>("M_Gyro")->trigger();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(core::readSetting("GyroVisible", "x"), "1");
  EXPECT_FALSE(panel->drawnLine());
  selectRow(w, 6);
  EXPECT_TRUE(panel->drawnLine());
  // Closing the log hides it; the choice stays.
  w.session().close();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(w.findChild<QAction*>("M_Gyro")->isChecked());
}

}  // namespace
