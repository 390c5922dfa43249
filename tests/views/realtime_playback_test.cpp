// Real-time playback on the main window: the current row follows the log's clock at the chosen speed.
#include "app/main_window.h"
#include "core/settings.h"
#include "support/window_fixture.h"
#include "session/log_session.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

class RealTimePlayback : public ::testing::Test {
 protected:
  // A generated log: two rows a second, whole-second times (as the recorder writes them).
  void open(int rows) {
    window = std::make_unique<app::MainWindow>();
    window->show();
    testing_env::writeGeneratedLog(QStringLiteral("rt"), rows);
    window->session().open(QStringLiteral("rt"));
  }
  void chooseSpeed(int item) { window->findChild<QAction*>(QStringLiteral("M_PlaySpeed(%1)").arg(item))->trigger(); }
  void press(int button) {
    QTest::mouseClick(window->findChild<QAbstractButton*>(QStringLiteral("EstatSys(%1)").arg(button)), Qt::LeftButton);
  }
  int row() const { return testing_env::playbackRow(*window); }

  testing_env::SteppedClocks clocks;
  std::unique_ptr<app::MainWindow> window;
};

TEST_F(RealTimePlayback, RowsFollowTheLogsClockAtEachSpeed) {
  struct Case {
    int item;  // M_PlaySpeed(item)
    int ms;    // wall time played
    int rows;  // rows the log's clock passes meanwhile
  };
  for (const Case& c : {Case{1, 10000, 20}, Case{4, 2000, 32}, Case{3, 3000, 24}}) {
    open(2000);
    chooseSpeed(c.item);
    EXPECT_EQ(core::readSetting(QStringLiteral("Play_Speed"), QString()).toInt(), 1 << (c.item - 1));
    press(0);
    press(2);
    clocks.clock->advance(c.ms);
    EXPECT_NEAR(row(), c.rows, 2) << c.item;
    // Smoothly: the next tick is at most a few tens of milliseconds away.
    EXPECT_LE(clocks.clock->interval(), 50);
    window.reset();
  }
}

TEST_F(RealTimePlayback, TheRunEndsAtTheLastRowWhenTheLogSaysThenStops) {
  open(40);        // rows 0..39 over 19.5 s of the log
  chooseSpeed(2);  // ×2: 9.75 s of wall time
  press(0);
  press(2);
  clocks.clock->advance(9000);
  EXPECT_LT(row(), 39);
  EXPECT_GT(row(), 33);
  clocks.clock->advance(1000);
  EXPECT_EQ(row(), 39);  // the last row of the range, shown
  clocks.clock->advance(600);
  EXPECT_FALSE(clocks.clock->isEnabled());
  EXPECT_EQ(row(), 0);
  EXPECT_EQ(window->findChild<QAbstractButton*>("EstatSys(0)")->property("face").toString(), "BotoStopE");
}

TEST_F(RealTimePlayback, TheRowByRowPaceStaysTheDefault) {
  open(40);
  press(0);
  press(2);
  EXPECT_EQ(clocks.clock->interval(), 500);
  clocks.clock->advance(5000);
  EXPECT_EQ(row(), 10);
}

// The clock set back an hour at row 10, and a log whose clock runs backwards throughout: playback
// crosses each step back in at most a second and goes on to the end.
TEST_F(RealTimePlayback, AClockSetBackDoesNotHoldPlayback) {
  const auto logOf = [](const std::function<int(int)>& secondOf) {
    QByteArray text = "Date,Time,RPM\r\n";
    for (int r = 0; r < 40; ++r) {
      const int s = secondOf(r);
      text += QStringLiteral("18/07/16,%1:%2:%3,0\r\n")
                  .arg(s / 3600, 2, 10, QLatin1Char('0'))
                  .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                  .arg(s % 60, 2, 10, QLatin1Char('0'))
                  .toLatin1();
    }
    return text;
  };
  const struct {
    std::function<int(int)> secondOf;
    int rowsIn8s;  // rows reached after 8 s of playback, at least
  } cases[] = {
      {[](int r) { return 36000 + r / 2 - (r >= 10 ? 3600 : 0); }, 14},  // two rows a second, an hour back at row 10
      {[](int r) { return 36000 - r; }, 7},                              // a second back at every row
  };
  for (const auto& [secondOf, rowsIn8s] : cases) {
    window = std::make_unique<app::MainWindow>();
    window->show();
    testing_env::writeLog(QStringLiteral("back"), logOf(secondOf));
    window->session().open(QStringLiteral("back"));
    chooseSpeed(1);
    press(0);
    press(2);
    clocks.clock->advance(8000);
    EXPECT_GE(row(), rowsIn8s);
    clocks.clock->advance(60000);
    EXPECT_FALSE(clocks.clock->isEnabled());  // the run reached the last row and stopped
    window.reset();
  }
}

// Two flights in one log, 38:22 of the clock from the last row of one to the first of the next: at x16 the pause is crossed at once
// and the status says so; the clock under the buttons shows the flight time and the pace, and
// only in real time.
TEST_F(RealTimePlayback, APauseBetweenFlightsIsSkippedAndTold) {
  QByteArray text = "Date,Time,RPM\r\n";
  for (int r = 0; r < 80; ++r) {
    const int s = 36000 + r / 2 + (r >= 40 ? 2301 : 0);
    text += QStringLiteral("18/07/16,%1:%2:%3,0\r\n")
                .arg(s / 3600, 2, 10, QLatin1Char('0'))
                .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                .arg(s % 60, 2, 10, QLatin1Char('0'))
                .toLatin1();
  }
  window = std::make_unique<app::MainWindow>();
  window->show();
  testing_env::writeLog(QStringLiteral("two"), text);
  window->session().open(QStringLiteral("two"));
  auto* clock = window->findChild<QLabel*>("PlayClock");
  auto* buttons = window->findChild<QWidget*>("Panelillo2");
  ASSERT_TRUE(clock && buttons);
  const int rowByRowHeight = buttons->height();
  EXPECT_TRUE(clock->isHidden());  // row by row: the panel as it always was

  chooseSpeed(5);  // x16
  EXPECT_FALSE(clock->isHidden());
  EXPECT_GT(buttons->height(), rowByRowHeight);
  EXPECT_EQ(clock->text(), "00:00   x16");
  // In the line the panel grew by: under the playback buttons, inside the panel.
  QCoreApplication::processEvents();
  EXPECT_TRUE(buttons->rect().contains(clock->geometry()));
  EXPECT_GE(clock->y(), window->findChild<QWidget*>("EstatSys(0)")->geometry().bottom());
  press(0);
  press(2);
  clocks.clock->advance(1000);  // 16 s of the first flight
  EXPECT_LT(row(), 40);
  EXPECT_EQ(window->findChild<QStatusBar*>("LoadNotice"), nullptr);
  clocks.clock->advance(500);  // its last rows, and over the pause
  EXPECT_GE(row(), 40);
  EXPECT_LT(row(), 50);
  auto* status = window->findChild<QStatusBar*>("LoadNotice");
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->isVisible());
  EXPECT_EQ(status->currentMessage(), "gap of 38:22 skipped");
  // Flight time: 20 s of the first flight, then the second's, the pause left out.
  EXPECT_TRUE(clock->text().startsWith("00:2")) << clock->text().toStdString();
  EXPECT_TRUE(clock->text().endsWith("x16"));
  clocks.clock->advance(3000);
  EXPECT_FALSE(clocks.clock->isEnabled());  // the run reached the last row and stopped
  clocks.clock->advance(6000);
  // The note goes after a few seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return status->isHidden(); }, 10000)) << status->currentMessage().toStdString();

  chooseSpeed(0);  // back to row by row
  EXPECT_TRUE(clock->isHidden());
  EXPECT_EQ(buttons->height(), rowByRowHeight);
}

}  // namespace
