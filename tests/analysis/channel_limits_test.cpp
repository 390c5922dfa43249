/*
 * Checks channel limits from their text form to the stretches of a log that go beyond them. The
 * first test parses and writes limit texts and stores one limit as a setting. The second builds a
 * log in memory, stores limits for two of its columns and follows them through storedLimits and
 * findExceedances to the stretches, their peaks, the stepping between them and the time spent
 * outside.
 */
#include "analysis/channel_limits.h"
#include "logdata/parallel_runs.h"
#include "analysis/row_time.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "logdata/log_loader.h"
#include "support/clock_text.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

using analysis::ChannelLimit;
using analysis::Stretch;

using testing_env::clockText;

TEST(ChannelLimits, TextFormsReadAndWrite) {
  struct Case {
    const char* text;
    std::optional<double> low, high;
  };
  // Each side is read on its own: in "12,5;20" the unreadable low side is dropped and the high
  // side stays. A text without a semicolon is a low limit.
  for (const Case& c : std::initializer_list<Case>{{"", {}, {}},
                                                   {";", {}, {}},
                                                   {"10;700.5", 10, 700.5},
                                                   {" -3 ; ", -3, {}},
                                                   {";1e3", {}, 1000},
                                                   {"12,5;20", {}, 20},  // a comma is no number here
                                                   {"abc;", {}, {}},
                                                   {"5", 5, {}}}) {
    const ChannelLimit l = analysis::parseChannelLimit(QString::fromLatin1(c.text));
    EXPECT_EQ(l.low, c.low) << c.text;
    EXPECT_EQ(l.high, c.high) << c.text;
  }
  EXPECT_EQ(analysis::channelLimitText({}), "");
  EXPECT_EQ(analysis::channelLimitText({0.1, std::nullopt}), "0.1;");
  EXPECT_EQ(analysis::channelLimitText({std::nullopt, 720.0}), ";720");
  // One third has no finite decimal form, so the round trip holds only if the text carries enough
  // digits to give the same double back.
  const ChannelLimit both{-1.25, 1.0 / 3};
  EXPECT_EQ(analysis::parseChannelLimit(analysis::channelLimitText(both)), both);
  EXPECT_TRUE(both.outside(-1.26));
  EXPECT_FALSE(both.outside(-1.25));  // on the limit is inside

  analysis::writeChannelLimit("GPS Height", {std::nullopt, 120.0});
  EXPECT_EQ(core::readSetting(core::limitSettingName("GPS Height"), ""), ";120");
  EXPECT_EQ(analysis::readChannelLimit("GPS Height").high, 120.0);
  // Needs settings without an EGT limit, which the next test stores.
  EXPECT_FALSE(analysis::readChannelLimit("EGT").any());
}

TEST(ChannelLimits, StretchesAreTheOffendingRunsAcrossBlocks) {
  // EGT above 700 on rows 2..3, on a run across a row-block boundary (row 16384), and at the end;
  // RPM below 10 at row 5 only; an empty field ends a run. Each stretch keeps its furthest value.
  static_assert(16384 % logdata::kRowsPerBlock == 0, "row 16384 starts a block");
  const int rows = 40000;
  auto egt = [](int r) {
    // The two peaks are tested before the 750 range that contains them; after it they would never
    // be reached.
    if (r == 16382) return 760;  // the run's peak so far, before the boundary
    if (r == 16386) return 790;  // and after it
    if (r == 2 || r == 3 || (r >= 16380 && r <= 16390) || r >= 39998) return 750;
    if (r == 100 || r == 102) return 701;
    return 650;
  };
  QByteArray bytes = "Date,Time,RPM,EGT\r\n";
  for (int r = 0; r < rows; ++r) {
    // Ten rows share a second and differ in the tenths, so a row lasts 0.1 s.
    const int s = r / 10;
    bytes += "18/07/16," + clockText(s) + "." + QByteArray::number(r % 10) + ",";
    bytes += (r == 5 ? "5" : "50000");
    // The blank field at row 101 parts rows 100 and 102, which would otherwise need a value inside
    // the limit between them.
    bytes += r == 101 ? QByteArray(",  \r\n") : "," + QByteArray::number(egt(r)) + "\r\n";
  }
  logdata::ColumnTable table;
  const logdata::LoadResult loaded = logdata::loadLogBytes(bytes, table, "t");
  ASSERT_EQ(loaded.rowCount, rows);
  analysis::writeChannelLimit("EGT", {std::nullopt, 700.0});
  analysis::writeChannelLimit("RPM", {10.0, std::nullopt});
  const std::vector<analysis::ColumnLimit> limits = analysis::storedLimits(table, loaded.store);
  ASSERT_EQ(limits.size(), 2u);
  const analysis::Exceedances e = analysis::findExceedances(loaded.store, limits);
  ASSERT_EQ(e.channels.size(), 2u);
  // Columns count from 0: Date, Time, RPM, EGT.
  const analysis::ChannelExceedances* rpm = e.ofColumn(2);
  const analysis::ChannelExceedances* hot = e.ofColumn(3);
  ASSERT_TRUE(rpm && hot);
  EXPECT_EQ(rpm->stretches, (std::vector<Stretch>{{5, 5}}));
  EXPECT_EQ(hot->stretches, (std::vector<Stretch>{{2, 3}, {100, 100}, {102, 102}, {16380, 16390}, {39998, 39999}}));
  // The fourth peak is 790, not 760: the part of the run after the block boundary must still raise
  // the peak found before it.
  EXPECT_EQ(hot->peaks, (std::vector<double>{750, 701, 701, 790, 750}));
  EXPECT_EQ(rpm->peaks, (std::vector<double>{5}));
  EXPECT_TRUE(hot->covers(16384));
  EXPECT_FALSE(hot->covers(101));
  EXPECT_FALSE(hot->covers(4));

  // Next and previous visit every stretch start in order and stop at the ends.
  std::vector<int> forward;
  // The search is strictly after the given row, so it starts at -1 to take in row 0; the backward
  // one starts one past the last row.
  for (int r = e.nextStart(-1); r >= 0; r = e.nextStart(r)) forward.push_back(r);
  EXPECT_EQ(forward, (std::vector<int>{2, 5, 100, 102, 16380, 39998}));
  std::vector<int> backward;
  for (int r = e.previousStart(rows); r >= 0; r = e.previousStart(r)) backward.push_back(r);
  EXPECT_EQ(backward, (std::vector<int>{39998, 16380, 102, 100, 5, 2}));
  EXPECT_EQ(e.nextStart(39998), -1);
  EXPECT_EQ(e.previousStart(2), -1);

  // Time outside: each stretch until the row after it, cut to the range.
  const analysis::RowTimes times(loaded.store, 0, 1);
  const analysis::LimitSummary all = analysis::summarizeExceedances(*hot, 0, rows - 1, times);
  EXPECT_EQ(all.stretches, 5);
  // Rows 2..3 last until row 4, so 0.2 s; 16380..16390 last 1.1 s. The final stretch has no row
  // after it and ends at its own last row, giving 0.1 s.
  EXPECT_NEAR(all.secondsOutside, 0.2 + 0.1 + 0.1 + 1.1 + 0.1, 1e-6);
  const analysis::LimitSummary part = analysis::summarizeExceedances(*hot, 3, 16385, times);
  EXPECT_EQ(part.stretches, 4);
  // The range cuts two stretches: row 3 until row 4 leaves 0.1 s, and 16380 until the range's last
  // row 16385 leaves 0.5 s.
  EXPECT_NEAR(part.secondsOutside, 0.1 + 0.1 + 0.1 + 0.5, 1e-6);
  EXPECT_TRUE(analysis::findExceedances(loaded.store, {}).empty());
}

}  // namespace
