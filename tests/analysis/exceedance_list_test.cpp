#include "analysis/exceedance_list.h"
#include "analysis/row_time.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "logdata/log_loader.h"
#include "support/clock_text.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

using analysis::Stretch;
using testing_env::clockText;

TEST(ExceedanceList, CloseStretchesMerge) {
  const std::vector<Stretch> s{{2, 3}, {5, 5}, {9, 9}, {20, 25}};
  struct Case {
    int closerThan;
    std::vector<Stretch> merged;
  };
  for (const Case& c : std::initializer_list<Case>{{0, s},
                                                   {1, s},
                                                   {2, {{2, 5}, {9, 9}, {20, 25}}},  // one row between
                                                   {4, {{2, 9}, {20, 25}}},          // three rows between
                                                   {10, {{2, 9}, {20, 25}}},         // ten rows between stay apart
                                                   {11, {{2, 25}}}}) {
    EXPECT_EQ(analysis::mergeCloseStretches(s, c.closerThan), c.merged) << c.closerThan;
  }
  EXPECT_TRUE(analysis::mergeCloseStretches({}, 5).empty());

  // The setting: whole rows, unset or unreadable is 0, never negative.
  EXPECT_EQ(analysis::readMergeRows("EcuBat"), 0);
  analysis::writeMergeRows("EcuBat", 12);
  EXPECT_EQ(core::readSetting(core::limitMergeSettingName("EcuBat"), ""), "12");
  EXPECT_EQ(analysis::readMergeRows("EcuBat"), 12);
  core::writeSetting(core::limitMergeSettingName("EcuBat"), "-4");
  EXPECT_EQ(analysis::readMergeRows("EcuBat"), 0);
  core::writeSetting(core::limitMergeSettingName("EcuBat"), "abc");
  EXPECT_EQ(analysis::readMergeRows("EcuBat"), 0);
}

// 200 rows, ten a second: EcuBat flickers below 7.9 on every other row of 100..191 (46 dips, the
// lowest 7.52 at row 150); EGT above 700 on rows 40..44 (peak 760 at row 42) and below 100 at row 60.
struct FlickerLog {
  logdata::ColumnTable table;
  logdata::LoadResult loaded;
  analysis::Exceedances exceedances;
  analysis::RowTimes times;
  int egt = 2, bat = 3;

  FlickerLog() {
    QByteArray bytes = "Date,Time,EGT,EcuBat\r\n";
    for (int r = 0; r < 200; ++r) {
      QByteArray egtValue = "650";
      if (r >= 40 && r <= 44) egtValue = QByteArray::number(740 + 10 * (2 - std::abs(r - 42)));
      if (r == 60) egtValue = "90";
      QByteArray batValue = "8.10";
      if (r >= 100 && r <= 191 && r % 2 == 0) batValue = r == 150 ? "7.52" : "7.85";
      bytes +=
          "18/07/16," + clockText(r / 10) + "." + QByteArray::number(r % 10) + "," + egtValue + "," + batValue + "\r\n";
    }
    loaded = logdata::loadLogBytes(bytes, table, "t");
    exceedances = analysis::findExceedances(loaded.store, {{egt, {100.0, 700.0}}, {bat, {7.9, std::nullopt}}});
    times = analysis::RowTimes(loaded.store, 0, 1);
  }
};

TEST(ExceedanceList, EntriesOfTheRangeWithPeakLimitAndDuration) {
  FlickerLog log;
  ASSERT_EQ(log.loaded.rowCount, 200);
  const std::vector<analysis::ExceedanceEntry> all =
      analysis::listExceedances(log.loaded.store, log.exceedances, {}, 0, 199, log.times);
  ASSERT_EQ(all.size(), 2u + 46u);
  EXPECT_EQ(all[0].column, log.egt);
  EXPECT_EQ(all[0].firstRow, 40);
  EXPECT_EQ(all[0].lastRow, 44);
  EXPECT_EQ(all[0].peak, 760);
  EXPECT_EQ(all[0].limit, 700);
  EXPECT_TRUE(all[0].above);
  ASSERT_TRUE(all[0].durationSeconds);
  EXPECT_NEAR(*all[0].durationSeconds, 0.5, 1e-6);  // 40..44 and on to row 45
  EXPECT_EQ(all[1].firstRow, 60);
  EXPECT_EQ(all[1].peak, 90);
  EXPECT_EQ(all[1].limit, 100);
  EXPECT_FALSE(all[1].above);
  EXPECT_EQ(all[2].column, log.bat);
  EXPECT_EQ(all[2].firstRow, 100);

  // Merged: the 46 dips read as one, from the first dip to the last, its peak the lowest.
  const std::vector<analysis::ExceedanceEntry> merged =
      analysis::listExceedances(log.loaded.store, log.exceedances, {{log.bat, 2}}, 0, 199, log.times);
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged[2].column, log.bat);
  EXPECT_EQ(merged[2].firstRow, 100);
  EXPECT_EQ(merged[2].lastRow, 190);
  EXPECT_DOUBLE_EQ(merged[2].peak, 7.52);
  EXPECT_DOUBLE_EQ(merged[2].limit, 7.9);
  EXPECT_NEAR(*merged[2].durationSeconds, 9.1, 1e-6);
  // A merge on another channel leaves this one's stretches apart.
  EXPECT_EQ(analysis::listExceedances(log.loaded.store, log.exceedances, {{log.egt, 50}}, 0, 199, log.times).size(),
            1u + 46u);

  // A range cuts the stretches it touches: the peak and duration are those of its rows.
  const std::vector<analysis::ExceedanceEntry> part =
      analysis::listExceedances(log.loaded.store, log.exceedances, {{log.bat, 2}}, 43, 120, log.times);
  ASSERT_EQ(part.size(), 3u);
  EXPECT_EQ(part[0].firstRow, 43);
  EXPECT_EQ(part[0].peak, 750);
  EXPECT_NEAR(*part[0].durationSeconds, 0.2, 1e-6);
  EXPECT_EQ(part[2].firstRow, 100);
  EXPECT_EQ(part[2].lastRow, 120);
  EXPECT_DOUBLE_EQ(part[2].peak, 7.85);
  EXPECT_NEAR(*part[2].durationSeconds, 2.0, 1e-6);  // to the range's last row
  EXPECT_TRUE(analysis::listExceedances(log.loaded.store, log.exceedances, {}, 61, 99, log.times).empty());
  EXPECT_TRUE(analysis::listExceedances(log.loaded.store, log.exceedances, {}, 150, 20, log.times).empty());
}

}  // namespace
