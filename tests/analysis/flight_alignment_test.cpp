#include "analysis/flight_alignment.h"
#include "support/flight_fixture.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using flighttest::Flight;
using flighttest::flightOf;
using flighttest::timesOnly;

// Row times relative to the first row's, NaN for a row without one.
std::vector<double> relativeTimes(const Flight& f) {
  std::vector<double> out;
  const double start = f.clock.time(analysis::firstTimedRow(f.times));
  for (int row = 0; row < f.times.size(); ++row) out.push_back(f.clock.time(row) - start);
  return out;
}

void expectTimes(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t k = 0; k < got.size(); ++k) {
    if (std::isnan(want[k]))
      EXPECT_TRUE(std::isnan(got[k])) << what << " row " << k;
    else
      // The clock counts seconds since 1970: fractions are good to a few tenths of a microsecond.
      EXPECT_NEAR(got[k], want[k], 1e-6) << what << " row " << k;
  }
}

TEST(FlightClock, RowsSharingAStampAreSpreadOverItsSecond) {
  const double nan = std::nan("");
  struct Case {
    const char* what;
    std::initializer_list<const char*> stamps;
    std::vector<double> times;
  };
  const Case cases[] = {
      {"two rows a second, the last one alone",
       {"10:00:00", "10:00:00", "10:00:01", "10:00:01", "10:00:02"},
       {0, 0.5, 1, 1.5, 2}},
      {"five rows a second",
       {"10:00:00", "10:00:00", "10:00:00", "10:00:00", "10:00:00", "10:00:01"},
       {0, 0.2, 0.4, 0.6, 0.8, 1}},
      // A stamp with a fraction comes sooner than a whole second: the group shares only that gap.
      {"the next stamp half a second later", {"10:00:00", "10:00:00", "10:00:00.5"}, {0, 0.25, 0.5}},
      // A gap of several seconds: the rows of a stamp still fill its own second only.
      {"a gap in the recording", {"10:00:00", "10:00:00", "10:00:09"}, {0, 0.5, 9}},
      {"rows without a readable time", {"bad", "10:00:00", "", "10:00:00", "10:00:01"}, {nan, 0, nan, 0.5, 1}},
      // The recorder's date set back: times by stamp, rows of one stamp in row order whatever lies between.
      {"the clock steps back",
       {"19/07/16,10:00:05", "19/07/16,10:00:05", "18/07/16,10:00:03", "18/07/16,10:00:04"},
       {0, 0.5, -86402, -86401}},
      {"one stamp before and after a step",
       {"18/07/16,10:00:03", "19/07/16,10:00:00", "18/07/16,10:00:03"},
       {0, 86397, 0.5}},
  };
  for (const Case& c : cases) {
    const auto f = timesOnly(c.stamps);
    expectTimes(relativeTimes(*f), c.times, c.what);
  }

  // Midnight on the recorder's clock: the day runs on, the rows stay in order.
  const auto midnight = timesOnly({"23:59:59", "23:59:59", "00:00:00", "00:00:00"});
  expectTimes(relativeTimes(*midnight), {0, 0.5, 1, 1.5}, "midnight");
}

TEST(FlightClock, NearestRowByTimeAlsoWhereTheClockSteppedBack) {
  const auto f = timesOnly({"19/07/16,10:00:05", "19/07/16,10:00:05", "18/07/16,10:00:03", "bad", "18/07/16,10:00:04"});
  const double start = f->clock.time(2);  // the earliest time: 18/07 10:00:03
  struct Case {
    double seconds;  // after the earliest time
    int row;
  };
  for (const Case& c : {Case{-100, 2}, Case{0, 2}, Case{0.49, 2}, Case{0.5, 2} /* a tie: the earlier */, Case{0.51, 4},
                        Case{43201, 4}, Case{86401.9, 0}, Case{86402.26, 1}, Case{1e6, 1}})
    EXPECT_EQ(f->clock.nearestRow(start + c.seconds), c.row) << c.seconds;
  EXPECT_EQ(f->clock.nearestRow(std::nan("")), -1);
  EXPECT_EQ(f->clock.places(), 4);
  EXPECT_FALSE(f->clock.has(3));
  EXPECT_FALSE(f->clock.has(-1));
  EXPECT_FALSE(f->clock.has(5));

  const auto untimed = timesOnly({"bad", ""});
  EXPECT_EQ(untimed->clock.nearestRow(0), -1);
  EXPECT_EQ(analysis::firstTimedRow(untimed->times), -1);
  EXPECT_EQ(analysis::firstTimedRow(f->times), 0);
}

TEST(FlightAlignment, LogsAtOtherRatesLineUpByTheirClocks) {
  // The first log writes two rows a second, the second one row a second and starts 3 s later.
  const auto first = timesOnly({"10:00:00", "10:00:00", "10:00:01", "10:00:01", "10:00:02", "10:00:02", "10:00:03"});
  const auto second = timesOnly({"11:00:03", "11:00:04", "11:00:05", "11:00:06"});
  const std::optional<double> offset = analysis::offsetBetween(first->clock, 0, second->clock, 0);
  ASSERT_TRUE(offset);
  EXPECT_DOUBLE_EQ(*offset, 3603);
  struct Case {
    int firstRow, secondRow;
  };
  // Half a second of the first between two rows of the second: the earlier one.
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{6, 3}})
    EXPECT_EQ(analysis::alignedRow(first->clock, c.firstRow, second->clock, *offset), c.secondRow) << c.firstRow;

  // The other way round, from the slow log to the fast one.
  const std::optional<double> back = analysis::offsetBetween(second->clock, 1, first->clock, 2);
  ASSERT_TRUE(back);
  EXPECT_EQ(analysis::alignedRow(second->clock, 2, first->clock, *back), 4);
  EXPECT_EQ(analysis::alignedRow(second->clock, 3, first->clock, *back), 6);

  const auto gaps = timesOnly({"bad", "10:00:00"});
  EXPECT_FALSE(analysis::offsetBetween(gaps->clock, 0, second->clock, 0));
  EXPECT_FALSE(analysis::offsetBetween(second->clock, 0, gaps->clock, 0));
  EXPECT_FALSE(analysis::offsetBetween(second->clock, 0, gaps->clock, 7));
  EXPECT_EQ(analysis::alignedRow(gaps->clock, 0, second->clock, 0), -1);
  EXPECT_EQ(analysis::alignedRow(second->clock, 0, timesOnly({"bad"})->clock, 0), -1);
}

TEST(FlightAlignment, EngineStartIsTheFirstTimedRowAtTheThreshold) {
  const QByteArray header = "Date,Time,RPM";
  const auto f = flightOf(header, {"18/07/16,10:00:00,0", "18/07/16,10:00:00,   ", "18/07/16,bad,45000",
                                   "18/07/16,10:00:01,19999", "18/07/16,10:00:01,20000", "18/07/16,10:00:02,90000"});
  struct Case {
    double threshold;
    int row;
  };
  // A blank RPM field is no reading, not 0: with a threshold of 0 the first row with a value starts.
  for (const Case& c : {Case{20000, 4}, Case{19999.5, 4}, Case{19999, 3}, Case{0, 0}, Case{90000, 5}, Case{90001, -1}})
    EXPECT_EQ(analysis::engineStartRow(f->load.store, f->table, f->times, c.threshold), c.row) << c.threshold;

  const auto blankFirst = flightOf(header, {"18/07/16,10:00:00,", "18/07/16,10:00:00,1e999", "18/07/16,10:00:01,0"});
  EXPECT_EQ(analysis::engineStartRow(blankFirst->load.store, blankFirst->table, blankFirst->times, 0), 2);

  const auto noRpm = flightOf("Date,Time,EGT", {"18/07/16,10:00:00,90000"});
  EXPECT_EQ(analysis::engineStartRow(noRpm->load.store, noRpm->table, noRpm->times, 0), -1);
  const auto noTime = flightOf("Date,RPM", {"18/07/16,90000"});
  EXPECT_EQ(analysis::engineStartRow(noTime->load.store, noTime->table, noTime->times, 0), -1);
}

TEST(FlightAlignment, NudgeMovesTheLinedUpRowAndStopsAtTheEnds) {
  const auto first = timesOnly({"10:00:00", "10:00:01", "10:00:02"});
  const auto second = timesOnly({"10:00:00", "10:00:00", "10:00:01", "10:00:01", "10:00:02", "bad"});
  struct Case {
    int firstRow, rows, secondRow;  // at offset 0, after a nudge of `rows`
  };
  for (const Case& c : {Case{1, 1, 3}, Case{1, -1, 1}, Case{1, 2, 4}, Case{1, 3, 4}, Case{1, -9, 0}, Case{0, -1, 0},
                        Case{2, 1, 4}, Case{2, 0, 4}}) {
    const double offset = analysis::nudgedOffset(first->clock, c.firstRow, second->clock, 0, c.rows);
    EXPECT_EQ(analysis::alignedRow(first->clock, c.firstRow, second->clock, offset), c.secondRow)
        << c.firstRow << " by " << c.rows;
  }
  // Nudges one after the other walk the second log row by row.
  double offset = 0;
  for (int expected : {3, 4, 4}) {
    offset = analysis::nudgedOffset(first->clock, 1, second->clock, offset, 1);
    EXPECT_EQ(analysis::alignedRow(first->clock, 1, second->clock, offset), expected);
  }
  for (int expected : {3, 2, 1, 0, 0}) {
    offset = analysis::nudgedOffset(first->clock, 1, second->clock, offset, -1);
    EXPECT_EQ(analysis::alignedRow(first->clock, 1, second->clock, offset), expected);
  }

  // Nothing to line up: the offset stays.
  const auto untimed = timesOnly({"bad"});
  EXPECT_EQ(analysis::nudgedOffset(untimed->clock, 0, second->clock, 2.5, 1), 2.5);
  EXPECT_EQ(analysis::nudgedOffset(first->clock, 0, untimed->clock, 2.5, 1), 2.5);
}

}  // namespace
