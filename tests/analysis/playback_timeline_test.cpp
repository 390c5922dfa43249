#include "analysis/playback_timeline.h"
#include "analysis/row_time.h"
#include "logdata/log_loader.h"
#include "logdata/column_table.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

// Rows: "date,time" fields, or a time of day alone on 18/07/16 (an unreadable one is stepped over).
analysis::PlaybackTimeline timelineOf(const std::vector<const char*>& times) {
  QByteArray text = "Date,Time,RPM\r\n";
  for (const char* t : times)
    text += (QByteArray(t).contains(',') ? QByteArray() : QByteArray("18/07/16,")) + t + ",0\r\n";
  const QString path = testing_env::writeLog(QStringLiteral("t"), text);
  logdata::ColumnTable table;
  const logdata::LoadResult loaded = logdata::loadLog(path, table, {});
  EXPECT_TRUE(loaded.ok);
  return analysis::PlaybackTimeline(analysis::RowTimes(loaded.store, 0, 1));
}

TEST(PlaybackTimeline, RowsOfOneSecondAreSpreadAndUnreadableTimesSteppedOver) {
  const auto t = timelineOf({"10:00:00", "10:00:00", "bad", "10:00:01", "10:00:01", "10:00:02"});
  const double start = 36000 + 17000.0 * 86400;  // 18/07/16 is day 17000
  struct Case {
    double at;
    std::optional<int> row;
  };
  for (const Case& c : {Case{start - 1, std::nullopt}, Case{start, 0}, Case{start + 0.49, 0}, Case{start + 0.5, 1},
                        Case{start + 0.99, 1}, Case{start + 1, 3}, Case{start + 1.5, 4}, Case{start + 9, 5}})
    EXPECT_EQ(t.rowAt(c.at, 0, 5), c.row) << c.at - start;
  EXPECT_EQ(t.rowAt(start + 9, 0, 4), 4);  // within the range
  EXPECT_EQ(t.timeFrom(2), start + 1);     // the unreadable row starts from the next one
  EXPECT_EQ(t.lastTimedRow(0, 2), 1);
  EXPECT_EQ(t.firstTimedRow(2, 5), 3);
  EXPECT_FALSE(t.lastTimedRow(2, 2));
}

TEST(PlaybackTimeline, AClockSetBackOrAPauseIsCrossedAsAShortGap) {
  // A recorder's clock set back an hour (read as the next day on the same date), its date set
  // back, a pause of an hour, a short pause: playback crosses each of the first three in a
  // second instead of waiting for the log's clock, and plays the short pause as it is.
  const auto t = timelineOf({"10:00:05", "10:00:06", "09:00:06", "09:00:07", "17/07/16,09:00:07", "18/07/16,09:00:08",
                             "10:00:08", "10:00:16"});
  const double start = 36005 + 17000.0 * 86400;
  struct Case {
    double at;
    int row;
  };
  for (const Case& c :
       {Case{start + 1, 1}, Case{start + 1.99, 1}, Case{start + 2, 2}, Case{start + 3, 3}, Case{start + 3.99, 3},
        Case{start + 4, 4}, Case{start + 5, 5}, Case{start + 6, 6}, Case{start + 13.9, 6}, Case{start + 14, 7}})
    EXPECT_EQ(t.rowAt(c.at, 0, 7), c.row) << c.at - start;
  EXPECT_EQ(t.timeFrom(2), start + 2);
}

TEST(PlaybackTimeline, ALogWrittenBackwardsPlaysRowByRow) {
  const auto t = timelineOf({"10:00:09", "10:00:08", "10:00:07", "10:00:06"});
  const double start = 36009 + 17000.0 * 86400;
  for (int row = 0; row < 4; ++row) EXPECT_EQ(t.rowAt(start + row + 0.5, 0, 3), row);
}

TEST(PlaybackTimeline, APauseOfTheClockIsCrossedAtOnceAndTold) {
  // Ten rows a second, then 38:22 of ground time, then ten rows a second again: the row after the
  // pause comes one row's interval (0.1 s) after the one before it.
  const auto t = timelineOf({"10:00:00.0", "10:00:00.1", "10:00:00.2", "10:38:22.2", "10:38:22.3"});
  const double start = 36000 + 17000.0 * 86400;
  EXPECT_EQ(t.rowAt(start + 0.25, 0, 4), 2);
  EXPECT_EQ(t.rowAt(start + 0.31, 0, 4), 3);
  EXPECT_EQ(t.rowAt(start + 0.41, 0, 4), 4);
  EXPECT_NEAR(*t.timeFrom(4), start + 0.4, 1e-6);
  EXPECT_NEAR(t.skippedBetween(2, 3), 2302, 1e-6);
  EXPECT_NEAR(t.skippedBetween(0, 4), 2302, 1e-6);
  EXPECT_EQ(t.skippedBetween(3, 4), 0);  // the pause lies before row 3's arrival
  EXPECT_EQ(t.skippedBetween(0, 2), 0);

  // Whole seconds, two rows to each: the rows before the pause keep their half second, and the
  // first row after it comes half a second after the last before it; two pauses add up.
  const auto w =
      timelineOf({"10:00:00", "10:00:00", "10:00:01", "10:00:01", "11:30:01", "11:30:01", "11:30:02", "11:30:30"});
  EXPECT_EQ(w.rowAt(start + 1.49, 0, 7), 2);
  EXPECT_EQ(w.rowAt(start + 1.5, 0, 7), 3);
  EXPECT_EQ(w.rowAt(start + 1.99, 0, 7), 3);
  EXPECT_EQ(w.rowAt(start + 2.0, 0, 7), 4);
  EXPECT_EQ(w.rowAt(start + 2.5, 0, 7), 5);
  EXPECT_EQ(w.rowAt(start + 3.0, 0, 7), 6);
  EXPECT_EQ(w.rowAt(start + 3.99, 0, 7), 7);  // 28 s ahead: a pause too, crossed at once
  EXPECT_NEAR(w.skippedBetween(0, 7), 5400 + 28, 1e-6);
}

TEST(PlaybackTimeline, ClockSpansReadAsMinutesOrHours) {
  struct Case {
    double seconds;
    const char* text;
  };
  for (const Case& c : {Case{2302, "38:22"}, Case{0, "00:00"}, Case{59.6, "01:00"}, Case{3599.4, "59:59"},
                        Case{3600, "1:00:00"}, Case{37925, "10:32:05"}, Case{-5, "00:00"}})
    EXPECT_EQ(analysis::clockSpanText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

}  // namespace
