// Loading the open log again: rebuilt from memory it equals a fresh read; a changed file is read.
#include "core/setting_names.h"
#include "core/settings.h"
#include "log_test_helpers.h"
#include "logdata/log_loader.h"
#include "support/test_env.h"

#include <QDateTime>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using logdata::ColumnTable;
using logdata::LoadResult;
using logdata::LogStore;

namespace {

// A log with a track, several channels, a row without fix, an extra field and a NUL byte.
QByteArray reloadLogBytes() {
  QByteArray bytes = logtest::latin1(
      "Date,Time,RPM,EGT,Longitude,Latitude,Fuel,Wind\r\n"
      "01/01/15,10:00:01,60000,500,002º10.1234E,41º23.4567N,900,3\r\n"
      "01/01/15,10:00:02,65000,650,002º10.2000E,41º23.5000N,850,-2,extra\r\n"
      "01/01/15,10:00:03,61000,640,002º10.3000E,41º23.6000N,800,7\r\n"
      "01/01/15,10:00:04,0,-5,000º00.0000E,00º00.0000N,790\r\n");
  // The length is passed because the text holds a NUL: without it the byte array would end after
  // "12", at 20 bytes instead of 29. The row also has empty coordinates and no fuel or wind.
  bytes += QByteArray("01/01/15,10:00:05,12\0,1,,,,\r\n", 29);
  return bytes;
}

// Everything a reader of the store or the table can see.
void expectSameLoad(const LoadResult& a, const ColumnTable& ta, const LoadResult& b, const ColumnTable& tb) {
  // A failed ASSERT leaves only this helper, not the calling test, so a loop that calls it goes on
  // with its next step. The fatal checks stand where the lines below would otherwise compare
  // nothing useful or index past an end.
  ASSERT_TRUE(a.ok);
  ASSERT_TRUE(b.ok);
  EXPECT_EQ(a.rowCount, b.rowCount);
  EXPECT_EQ(a.warningCount, b.warningCount);
  ASSERT_EQ(a.warnings.size(), b.warnings.size());
  for (std::size_t i = 0; i < a.warnings.size(); ++i) {
    EXPECT_EQ(a.warnings[i].kind, b.warnings[i].kind);
    EXPECT_EQ(a.warnings[i].line, b.warnings[i].line);
  }
  const LogStore& sa = a.store;
  const LogStore& sb = b.store;
  EXPECT_TRUE(sa.layout() == sb.layout());
  ASSERT_EQ(sa.rowCount(), sb.rowCount());
  // Both row counts are equal by now, so one index serves both stores. The row number goes into
  // each message, since the values alone would not tell where the loads part.
  for (int r = 0; r < sa.rowCount(); ++r) {
    EXPECT_EQ(sa.visibleRow(r), sb.visibleRow(r)) << r;
    EXPECT_EQ(sa.hiddenRow(r), sb.hiddenRow(r)) << r;
    EXPECT_EQ(sa.longitude(r), sb.longitude(r)) << r;
    EXPECT_EQ(sa.latitude(r), sb.latitude(r)) << r;
  }
  // Goes over every column the table can hold, not just the eight of the test log, so a leftover
  // in an unused column is noticed too.
  for (int c = 0; c < logdata::kMaxColumns; ++c) {
    EXPECT_EQ(sa.series(c), sb.series(c)) << c;
    EXPECT_EQ(ta[c].name, tb[c].name) << c;
    EXPECT_EQ(ta[c].filter, tb[c].filter) << c;
    EXPECT_EQ(ta[c].maximum, tb[c].maximum) << c;
    EXPECT_EQ(ta[c].minimum, tb[c].minimum) << c;
    EXPECT_EQ(ta[c].colour, tb[c].colour) << c;
    EXPECT_EQ(ta[c].width, tb[c].width) << c;
  }
  EXPECT_EQ(ta.listHeader(), tb.listHeader());
  // Exact comparison without tolerance: the rebuilt store has to hold the same numbers, not merely
  // close ones.
  EXPECT_EQ(sa.firstLon(), sb.firstLon());
  EXPECT_EQ(sa.firstLat(), sb.firstLat());
  EXPECT_EQ(sa.bounds().minLon, sb.bounds().minLon);
  EXPECT_EQ(sa.bounds().maxLat, sb.bounds().maxLat);
  EXPECT_EQ(sa.bounds().valid, sb.bounds().valid);
  EXPECT_EQ(sa.headerBytes(), sb.headerBytes());
  EXPECT_TRUE(sa.fileStamp() == sb.fileStamp());
}

// Hides or shows column c the way the filter window does: the table's flag and its setting.
void setShown(ColumnTable& table, int c, bool shown) {
  // The flag is kept as text, "1" or "0". Table and setting are written together, so the two never
  // disagree when the next load starts.
  table[c].filter = shown ? QStringLiteral("1") : QStringLiteral("0");
  core::writeSetting(core::filterSettingName(c), table[c].filter);
}

}  // namespace

TEST(Reload, FromMemoryEqualsAFreshReadAfterEverySettingChange) {
  core::writeSetting(core::setting::SaveView, QStringLiteral("1"));
  const QString path = testing_env::writeLog(QStringLiteral("Again"), reloadLogBytes());
  ColumnTable table;
  LoadResult open = logdata::loadLog(path, table, logtest::storedOptions());
  ASSERT_TRUE(open.ok);
  // This store is carried through the steps. Each rebuild starts from the result of the one
  // before, so something lost in an early step would still show in the later ones.
  LogStore store = open.store;

  struct Step {
    const char* name;
    std::function<void(ColumnTable&)> change;
  };
  // The steps add up, because neither the table nor the settings are put back between them.
  // Showing RPM (column 2) again leaves Longitude (column 4) hidden until the last step shows
  // columns 0 to 7.
  const Step steps[] = {
      {"nothing (zoom, window mode)", [](ColumnTable&) {}},
      {"RPM and Longitude hidden",
       [](ColumnTable& t) {
         setShown(t, 2, false);
         setShown(t, 4, false);
       }},
      {"RPM shown again", [](ColumnTable& t) { setShown(t, 2, true); }},
      {"colour of EGT", [](ColumnTable&) { core::writeSetting(core::colorSettingName("EGT"), "255"); }},
      {"zero lines off", [](ColumnTable&) { core::writeSetting(core::setting::DrawNeg, "0"); }},
      {"everything shown",
       [](ColumnTable& t) {
         for (int c = 0; c < 8; ++c) setShown(t, c, true);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(table);
    // Copied after the change and before either load, since both loads get their table by
    // reference. Each then starts from the same state, and neither can see what the other wrote.
    ColumnTable freshTable = table;
    const LoadResult fresh = logdata::loadLog(path, freshTable, logtest::storedOptions());
    // The exchange hands the old store over and leaves an empty one in its place until the result
    // is stored below. The reload thus gets the rows as its own to reuse.
    const LoadResult again =
        logdata::reloadLog(path, std::exchange(store, LogStore()), table, logtest::storedOptions());
    expectSameLoad(again, table, fresh, freshTable);
    store = again.store;
  }
}

TEST(Reload, UnchangedFileKeepsTheRowsItAlreadyHolds) {
  const QString path = testing_env::writeLog(QStringLiteral("Kept"), reloadLogBytes());
  ColumnTable table;
  LoadResult open = logdata::loadLog(path, table);
  ASSERT_TRUE(open.ok);
  // The address is taken before the store is moved away. It can only come back unchanged if the
  // reload hands on the very series object; equal values in a new one would not do.
  const logdata::ChannelSeries* rpm = &open.store.series(2);
  const LoadResult again = logdata::reloadLog(path, std::move(open.store), table);
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(&again.store.series(2), rpm);  // not a second copy
  EXPECT_TRUE(again.store.fileStamp().matches(path));
}

TEST(Reload, ChangedFileIsReadAgain) {
  struct Case {
    const char* name;
    QByteArray newBytes;
    bool sameSizeNewTime;
  };
  // "60000" occurs once, as the RPM of the first row, and "59999" is just as long. The file size
  // therefore stays the same, and only the modification time can give the change away.
  QByteArray sameSize = reloadLogBytes();
  sameSize.replace("60000", "59999");
  const Case cases[] = {
      {"longer", reloadLogBytes() + "01/01/15,10:00:06,70000,1,,,,\r\n", false},
      {"same size, new time", sameSize, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const QString path = testing_env::writeLog(QStringLiteral("Changed"), reloadLogBytes());
    ColumnTable table;
    LoadResult open = logdata::loadLog(path, table);
    ASSERT_TRUE(open.ok);
    testing_env::writeLog(QStringLiteral("Changed"), k.newBytes);
    // Two writes shortly after each other may carry the same time stamp. Setting the time a minute
    // ahead makes the difference certain; the file has to be open for that, and ReadWrite keeps
    // its content.
    if (k.sameSizeNewTime) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime);
    }
    // The table already carries what the first load put there, and the copy gives the fresh read
    // the same starting point as the reload.
    ColumnTable freshTable = table;
    const LoadResult fresh = logdata::loadLog(path, freshTable);
    const LoadResult again = logdata::reloadLog(path, std::move(open.store), table);
    expectSameLoad(again, table, fresh, freshTable);
    // Compares with the bytes after the header's line end, cut to the length of the stored line.
    // In the same-size case the first row has to read 59999, which the old store could not supply.
    EXPECT_EQ(again.store.rawLine(0), k.newBytes.mid(k.newBytes.indexOf('\n') + 1, again.store.rawLine(0).size()));
  }
}

TEST(Reload, ChangedFileWithoutHeaderIsRefusedAndLeavesTheTable) {
  const QString path = testing_env::writeLog(QStringLiteral("Gone"), reloadLogBytes());
  ColumnTable table;
  LoadResult open = logdata::loadLog(path, table);
  ASSERT_TRUE(open.ok);
  // A copy of the text, taken before the reload, so that the last check compares with the value
  // the first load left behind.
  const QString maximum = table[2].maximum;
  testing_env::writeLog(QStringLiteral("Gone"), "no header here\r\n1,2,3\r\n");
  const LoadResult again = logdata::reloadLog(path, std::move(open.store), table);
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.error, logdata::LoadError::NoHeader);
  // The old rows were moved into the call and do not come back with the refusal: the result holds
  // an empty store, while the table keeps its columns as they were.
  EXPECT_EQ(again.store.rowCount(), 0);
  EXPECT_EQ(table[2].maximum, maximum);
}

TEST(Reload, RowsChangedByANoteAreReadFromTheFile) {
  const QString path = testing_env::writeLog(QStringLiteral("Noted"), reloadLogBytes());
  ColumnTable table;
  LoadResult open = logdata::loadLog(path, table);
  ASSERT_TRUE(open.ok);
  // A store whose line no longer is its bytes' line, though its stamp matches the file.
  LogStore noted = open.store.withReplacedLine(0, "01/01/15,10:00:01,1,1,,,1,1").withFileStamp(open.store.fileStamp());
  ColumnTable freshTable = table;
  const LoadResult fresh = logdata::loadLog(path, freshTable);
  const LoadResult again = logdata::reloadLog(path, std::move(noted), table);
  expectSameLoad(again, table, fresh, freshTable);
  // Column 2 of row 0 is the RPM: 60000 stands in the file and 1 in the replaced line. A matching
  // stamp alone must therefore not be enough for the rows in memory to be reused.
  EXPECT_EQ(again.store.number(2, 0), 60000.0);
}
