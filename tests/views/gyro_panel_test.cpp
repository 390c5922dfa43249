// The gyro panel on its own: sizes, the one-line drawing, drag by the grab point, and its commands.
#include "core/settings.h"
#include "core/twips.h"
#include "views/gyro_commands.h"
#include "views/gyro_panel.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct GyroFixture : ::testing::Test {
  QWidget window;
  views::GyroPanel* panel = new views::GyroPanel(&window);
  QAction visible{"M_Gyro"};
  QAction s0{"1"}, s1{"2"}, s2{"3"};
  views::GyroMenu menu{&visible, {&s0, &s1, &s2}};
  bool logOpen = true;

  void SetUp() override {
    window.resize(800, 600);
    window.show();
    visible.setCheckable(true);
    for (QAction* a : menu.GyroSize) a->setCheckable(true);
    views::installGyroCommands(menu, *panel, [this] { return logOpen; });
  }
};

TEST_F(GyroFixture, SizeStepsAreMultiplesOf1665Twips) {
  struct Case {
    int step;
    int side;
  };
  for (const Case c : {Case{0, 1665}, Case{1, 3330}, Case{2, 4995}}) {
    panel->setSizeStep(c.step);
    EXPECT_EQ(panel->sideTwips(), c.side);
    EXPECT_EQ(panel->size(), QSize(core::twipsToPx(c.side), core::twipsToPx(c.side)));
  }
  // A step whose side overflows 16 bits or is negative leaves the size as it was.
  panel->setSizeStep(40);
  panel->setSizeStep(-3);
  EXPECT_EQ(panel->sideTwips(), 4995);
}

TEST_F(GyroFixture, DrawGyroPaintsOneFixedLineInTheForeground) {
  panel->setColours(Qt::black, QColor(0, 255, 0));
  panel->setSizeStep(2);
  panel->show();
  panel->drawGyro(10, 10, 1200);
  ASSERT_TRUE(panel->drawnLine());
  EXPECT_EQ(*panel->drawnLine(), QLineF(10, 10, 1200, 1200));
  const QImage img = panel->grab().toImage();
  EXPECT_EQ(img.pixelColor(40, 40).green(), 255);  // on the diagonal
  EXPECT_EQ(img.pixelColor(40, 60), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(200, 200), QColor(Qt::black));  // the line ends at 1200 twips = 80 px
  panel->clear();
  EXPECT_EQ(panel->grab().toImage().pixelColor(40, 40), QColor(Qt::black));
}

TEST_F(GyroFixture, DragMovesByExactlyThePointerMotion) {
  for (int step : {0, 2}) {
    panel->setSizeStep(step);
    panel->show();
    panel->moveToTwips(1000.5, 2000);
    const QPoint grab(20, 30);
    QTest::mousePress(panel, Qt::LeftButton, {}, grab);
    EXPECT_TRUE(panel->isDragging());
    // The pointer goes 40 px right and 12 px down (600 and 180 twips) in two moves.
    QTest::mouseMove(panel, grab + QPoint(25, 4));
    QTest::mouseMove(panel, grab + QPoint(15, 8));  // relative to the panel, which has moved
    QTest::mouseRelease(panel, Qt::LeftButton, {}, grab);
    EXPECT_FALSE(panel->isDragging());
    EXPECT_DOUBLE_EQ(panel->leftTwips(), 1600.5) << step;
    EXPECT_DOUBLE_EQ(panel->topTwips(), 2180) << step;
    // Without a button down the panel stays.
    QTest::mouseMove(panel, grab + QPoint(30, 30));
    EXPECT_DOUBLE_EQ(panel->leftTwips(), 1600.5);
  }
}

TEST_F(GyroFixture, VisibleCommandShowsOnlyWithALogAndStoresTheChoice) {
  core::writeSetting("GyroSize", "1");
  visible.trigger();
  EXPECT_TRUE(visible.isChecked());
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->sideTwips(), 3330);
  EXPECT_EQ(core::readSetting("GyroVisible", "x"), "1");
  visible.trigger();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(core::readSetting("GyroVisible", "x"), "0");
  logOpen = false;
  visible.trigger();
  EXPECT_TRUE(visible.isChecked());
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(core::readSetting("GyroVisible", "x"), "1");
}

TEST_F(GyroFixture, SizeCommandChecksOneItemAndResizesAHiddenPanel) {
  s0.setChecked(true);
  s1.trigger();
  EXPECT_FALSE(s0.isChecked());
  EXPECT_TRUE(s1.isChecked());
  EXPECT_FALSE(s2.isChecked());
  EXPECT_EQ(core::readSetting("GyroSize", "x"), "1");
  EXPECT_EQ(panel->sideTwips(), 3330);
  EXPECT_FALSE(panel->isVisible());
  s1.trigger();  // choosing the checked size keeps it checked
  EXPECT_TRUE(s1.isChecked());
}

}  // namespace
