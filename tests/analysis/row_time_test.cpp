/*
 * Checks how a log's Date and Time fields become row times, from single fields up to whole
 * columns. The parse functions return nothing for a field they cannot read. RowClock joins the
 * fields row by row and remembers the last date and time, so rows must be given to it in log
 * order. RowTimes does this for the columns of a loaded store.
 */
#include "analysis/row_time.h"
#include "logdata/log_loader.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RowTime, FieldsReadOnlyInTheRecordersForms) {
  struct Case {
    const char* field;
    std::optional<double> time;
  };
  // 10:29:49 is 10 * 3600 + 29 * 60 + 49 = 37789. Blanks around the field and a one-digit hour are
  // accepted, but seconds are required and a fraction needs a point with digits after it.
  for (const Case& c : std::initializer_list<Case>{{"10:29:49", 37789},
                                                   {" 9:05:00 ", 32700},
                                                   {"23:59:59.25", 86399.25},
                                                   {"00:00:00", 0},
                                                   {"24:00:00", std::nullopt},
                                                   {"10:60:00", std::nullopt},
                                                   {"10:29", std::nullopt},
                                                   {"10:29:49.", std::nullopt},
                                                   {"10:29:49,5", std::nullopt},
                                                   {"", std::nullopt},
                                                   {"abc", std::nullopt}})
    EXPECT_EQ(analysis::parseLogTime(c.field), c.time) << c.field;

  // A two-digit year is taken in the 2000s, even 70. Only the four-digit form reaches 1970, whose
  // first day is day 0.
  EXPECT_EQ(analysis::parseLogDate("01/01/70"), analysis::parseLogDate("01/01/2070"));
  EXPECT_EQ(analysis::parseLogDate("01/01/1970"), 0);
  EXPECT_EQ(analysis::parseLogDate("18/07/16"), analysis::parseLogDate("18/07/2016"));
  // The day comes before the month: this is 2 January.
  EXPECT_EQ(analysis::parseLogDate("2/1/1970"), 1);
  for (const char* bad : {"31/02/16", "18/07/216", "18-07-16", "18/07/16x", "", "0/1/16"})
    EXPECT_EQ(analysis::parseLogDate(bad), std::nullopt) << bad;
}

TEST(RowTime, ClockRunsOnAcrossMidnightAndRestartsOnADateChange) {
  analysis::RowClock clock;
  const auto t1 = clock.next("18/07/16", "23:59:59");
  const auto t2 = clock.next("18/07/16", "00:00:01");  // same date, clock went back: next day
  const auto gap = clock.next("18/07/16", "bad");      // unreadable time: no row time
  const auto t3 = clock.next("", "00:00:02");          // no date: the last one stays
  const auto t4 = clock.next("19/07/16", "00:00:03");  // the recorder changed its date
  ASSERT_TRUE(t1 && t2 && t3 && t4);
  EXPECT_FALSE(gap);
  EXPECT_EQ(t2->seconds - t1->seconds, 2);
  EXPECT_EQ(t3->seconds - t1->seconds, 3);
  // The clock had already moved on to the 19th by itself, so the recorder's own change to that
  // date must not add a second day.
  EXPECT_EQ(t4->seconds - t1->seconds, 4);
  EXPECT_EQ(analysis::formatRowTime(*t1), QStringLiteral("2016-07-18 23:59:59"));
  EXPECT_EQ(analysis::formatRowTime(*t3), QStringLiteral("2016-07-19 00:00:02"));

  analysis::RowClock noDate;
  const auto n = noDate.next({}, "07:08:09.9");
  ASSERT_TRUE(n);
  EXPECT_FALSE(n->hasDate);
  // The fraction is cut off, not rounded: 9.9 seconds show as 09. Without a date only the time of
  // day is written.
  EXPECT_EQ(analysis::formatRowTime(*n), QStringLiteral("07:08:09"));
}

TEST(RowTime, TimesOfAStoreFollowItsColumns) {
  logdata::ColumnTable table;
  const logdata::LoadResult r = logdata::loadLogBytes(
      "Date,Time,RPM\r\n18/07/16,10:00:00,1\r\n18/07/16,x,2\r\n18/07/16,10:00:01.5,3\r\n", table, "t");
  ASSERT_EQ(r.rowCount, 3);
  const analysis::RowTimes times(r.store, analysis::columnNamed(table, "Date"), analysis::columnNamed(table, "Time"));
  ASSERT_EQ(times.size(), 3);
  EXPECT_TRUE(times.has(0));
  EXPECT_FALSE(times.has(1));
  // An unreadable time is stored as NaN, which no equality test finds, so ask has() before using
  // seconds().
  EXPECT_TRUE(std::isnan(times.seconds(1)));
  EXPECT_EQ(times.seconds(2) - times.seconds(0), 1.5);
  EXPECT_TRUE(times.hasDate(2));
  // A column of -1 means the log has none, and its rows then have no time.
  EXPECT_FALSE(analysis::RowTimes(r.store, -1, -1).has(0));
}

}  // namespace
