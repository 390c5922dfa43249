// A second log beside the first: lined up by each mode, nudged, and following what the first does.
#include "core/setting_names.h"
#include "core/settings.h"
#include "session/flight_comparison.h"
#include "session/log_session.h"
#include "support/test_env.h"

#include <QSignalSpy>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A log of `rows` rows from `start` seconds of the day, `perSecond` rows in each stamp; RPM 0
// before row `engineRow` and 30000 from it (-1: no RPM column at all).
QByteArray flightLog(int start, int rows, int perSecond, int engineRow) {
  QByteArray text =
      engineRow >= 0 ? "Date,Time,RPM,EGT,Longitude,Latitude\r\n" : "Date,Time,EGT,Longitude,Latitude\r\n";
  for (int r = 0; r < rows; ++r) {
    const int t = start + r / perSecond;
    text += QStringLiteral("01/06/21,%1:%2:%3,")
                .arg(t / 3600, 2, 10, QLatin1Char('0'))
                .arg(t / 60 % 60, 2, 10, QLatin1Char('0'))
                .arg(t % 60, 2, 10, QLatin1Char('0'))
                .toLatin1();
    if (engineRow >= 0) text += r >= engineRow ? "30000," : "0,";
    text += QByteArray::number(500 + r) +
            ",002\xba"
            "10." +
            QByteArray::number(1000 + r) +
            "E,41\xba"
            "23.4567N\r\n";
  }
  return text;
}

constexpr int kTen = 36000;     // 10:00:00
constexpr int kEleven = 39600;  // 11:00:00

class FlightComparisonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // First: one row a second from 10:00:00, engine from row 3. Second: two rows a second from
    // 11:00:00, engine from row 10 (11:00:05).
    testing_env::writeLog("First", flightLog(kTen, 10, 1, 3));
    testing_env::writeLog("Second", flightLog(kEleven, 20, 2, 10));
    testing_env::writeLog("Other", flightLog(kTen + 100, 10, 1, 5));
    testing_env::writeLog("NoRpm", flightLog(kEleven, 20, 2, -1));
    testing_env::writeLog("Bad", "no header here\r\n");
    ASSERT_TRUE(first.open("First"));
  }

  session::LogSession first;
  session::FlightComparison comparison{first};
};

TEST_F(FlightComparisonTest, LinesTheSecondLogUpByEachModeOnTheLogsOwnClocks) {
  QSignalSpy opened(&comparison, &session::FlightComparison::opened);
  ASSERT_TRUE(comparison.open("Second"));
  EXPECT_EQ(opened.count(), 1);
  EXPECT_TRUE(comparison.isOpen());
  EXPECT_EQ(comparison.name(), "Second");
  EXPECT_EQ(comparison.second().rowCount(), 20);
  EXPECT_EQ(first.rowCount(), 10) << "the first log is left as it was";

  // First rows: 10:00:04 beside 11:00:04, the first of the two rows stamped 11:00:04.
  EXPECT_DOUBLE_EQ(comparison.offsetSeconds(), 3600);
  EXPECT_EQ(comparison.alignedRow(0), 0);
  EXPECT_EQ(comparison.alignedRow(4), 8);

  QSignalSpy aligned(&comparison, &session::FlightComparison::alignmentChanged);
  comparison.setAlignBy(analysis::AlignBy::EngineStart);
  EXPECT_EQ(aligned.count(), 1);
  EXPECT_DOUBLE_EQ(comparison.offsetSeconds(), 3602);
  EXPECT_EQ(comparison.alignedRow(3), 10);
  EXPECT_EQ(comparison.alignedRow(5), 14);

  // Current rows: the first's current row beside the row picked in the second.
  first.setCurrentRow(2);
  comparison.pickRow(16);
  EXPECT_EQ(comparison.alignBy(), analysis::AlignBy::PickedRows);
  EXPECT_DOUBLE_EQ(comparison.offsetSeconds(), 3606);
  EXPECT_EQ(comparison.alignedRow(2), 16);
  EXPECT_EQ(comparison.alignedRow(3), 18);
  const auto ranges = comparison.alignedRanges({0, 3});
  ASSERT_TRUE(ranges);
  EXPECT_EQ(ranges->secondFrom, 12);
  EXPECT_EQ(ranges->secondTo, 18);
  // The statistics go over those rows of each: EGT is 500 + row in both logs.
  const auto stats = comparison.statsOver({0, 3}, analysis::rowTimesOf(first.store(), first.columns()));
  ASSERT_TRUE(stats);
  EXPECT_EQ(stats->first.rows, 4);
  EXPECT_EQ(stats->second.rows, 7);
  EXPECT_DOUBLE_EQ(stats->ranges.offsetSeconds, 3606);
  ASSERT_FALSE(stats->channels.empty());
  EXPECT_EQ(stats->channels[0].name, "RPM");
  // Rows beyond the second's last line up with its last row.
  EXPECT_EQ(comparison.alignedRow(9), 19);
}

TEST_F(FlightComparisonTest, NudgesMoveTheSecondLogRowByRowAndStayInsideIt) {
  ASSERT_TRUE(comparison.open("Second"));
  first.setCurrentRow(2);
  ASSERT_EQ(comparison.alignedRow(2), 4);
  comparison.nudge(1);
  EXPECT_EQ(comparison.alignedRow(2), 5);
  EXPECT_DOUBLE_EQ(comparison.offsetSeconds(), 3600.5) << "half a second: two rows share each stamp";
  comparison.nudge(-3);
  EXPECT_EQ(comparison.alignedRow(2), 2);
  comparison.nudge(-100);
  EXPECT_EQ(comparison.alignedRow(2), 0);
  // "Current rows" keeps the nudged row as the picked one.
  comparison.setAlignBy(analysis::AlignBy::PickedRows);
  EXPECT_EQ(comparison.alignedRow(2), 0);
  comparison.nudge(2);
  first.setCurrentRow(5);
  comparison.setAlignBy(analysis::AlignBy::PickedRows);
  EXPECT_EQ(comparison.alignedRow(5), 2) << "the row at the marker lines up with the new current row";
}

TEST_F(FlightComparisonTest, AnEngineStartMissingInEitherLogLinesUpTheFirstRows) {
  comparison.setAlignBy(analysis::AlignBy::EngineStart);
  ASSERT_TRUE(comparison.open("NoRpm"));
  EXPECT_DOUBLE_EQ(comparison.offsetSeconds(), 3600);
  // Under the logbook's threshold no row starts the engine either.
  core::writeSetting(core::setting::LogbookRpm, QStringLiteral("40000"));
  ASSERT_TRUE(comparison.open("Second"));
  EXPECT_DOUBLE_EQ(comparison.offsetSeconds(), 3600);
  core::writeSetting(core::setting::LogbookRpm, QStringLiteral("30000"));
  ASSERT_TRUE(comparison.open("Second"));
  EXPECT_DOUBLE_EQ(comparison.offsetSeconds(), 3602);
}

TEST_F(FlightComparisonTest, RefusesTheFirstLogAndUnreadableFilesKeepingTheOpenComparison) {
  session::LogSession none;
  session::FlightComparison withoutFirst(none);
  EXPECT_FALSE(withoutFirst.open("Second")) << "nothing to compare with";

  QSignalSpy refused(&comparison, &session::FlightComparison::refused);
  EXPECT_FALSE(comparison.open("First"));
  EXPECT_FALSE(comparison.open(" First ")) << "log names are trimmed";
  EXPECT_FALSE(comparison.isOpen());

  ASSERT_TRUE(comparison.open("Second"));
  comparison.nudge(1);
  EXPECT_FALSE(comparison.open("Bad"));
  ASSERT_EQ(refused.count(), 1);
  EXPECT_TRUE(refused[0][1].toString().contains("Bad.txt")) << refused[0][1].toString().toStdString();
  EXPECT_EQ(comparison.name(), "Second");
  EXPECT_EQ(comparison.second().rowCount(), 20);
  EXPECT_DOUBLE_EQ(comparison.offsetSeconds(), 3600.5);
}

TEST_F(FlightComparisonTest, FollowsTheFirstLog) {
  ASSERT_TRUE(comparison.open("Second"));
  first.setCurrentRow(0);
  comparison.nudge(3);
  QSignalSpy closed(&comparison, &session::FlightComparison::closed);
  QSignalSpy aligned(&comparison, &session::FlightComparison::alignmentChanged);

  // Read again (settings, filters): the nudged offset stays.
  first.reload();
  EXPECT_EQ(aligned.count(), 1);
  EXPECT_DOUBLE_EQ(comparison.offsetSeconds(), 3601.5);

  // Another first log: lined up again by the mode.
  ASSERT_TRUE(first.open("Other"));
  EXPECT_TRUE(comparison.isOpen());
  EXPECT_DOUBLE_EQ(comparison.offsetSeconds(), 3500);
  EXPECT_EQ(comparison.alignedRow(1), 2);

  // The second log opened as the first: the comparison ends.
  ASSERT_TRUE(first.open("Second"));
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(comparison.isOpen());
  EXPECT_EQ(comparison.second().rowCount(), 0) << "its rows are let go";
  EXPECT_EQ(comparison.alignedRow(1), -1);

  ASSERT_TRUE(comparison.open("First"));
  first.close();
  EXPECT_EQ(closed.count(), 2);
  EXPECT_FALSE(comparison.isOpen());
}

}  // namespace
