/*
 * Writes small made-up logs into the test environment's data folder, builds a logbook from that
 * folder and compares the resulting CSV text byte for byte. runsLog makes the rows, and its
 * formulas let the expected figures be worked out by hand from the spans. The later tests pass a
 * LogbookBuild to buildLogbook to bring in a cache file, or a cancel flag with progress counters.
 * In the cache test the order of the builds matters, since each one reads what an earlier one left
 * on disk.
 */
#include "analysis/logbook.h"
#include "analysis/logbook_cache.h"
#include "analysis/logbook_csv.h"
#include "support/clock_text.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

using analysis::LogbookParams;

// A log of running rows every second over each [from, to] (seconds after 10:00:00 of 01/02/26);
// RPM rises to `peak` in the middle row, fuel drops by 1 a second from 1000.
QByteArray runsLog(const std::vector<std::pair<int, int>>& spans, int peak = 90000, const char* header = nullptr) {
  // A custom header changes only the title row. The data rows keep all six fields, so a shorter
  // header leaves the last ones without a column name.
  QByteArray log = header ? QByteArray(header) : QByteArray("Date,Time,RPM,EGT,Fuel,EcuBat");
  log += "\r\n";
  // No rows are written between two spans, so a run ends there only through the jump in the clock,
  // such as from second 20 to second 40.
  for (const auto& [from, to] : spans)
    for (int s = from; s <= to; ++s) {
      // The middle is an integer division, so a span of 40 to 52 has its peak at 46. EGT is 500 +
      // s, which makes a run's maximum 500 + to, and fuel used equals to - from. The battery reads
      // 8.25 on odd seconds, its lowest value.
      const int rpm = s == (from + to) / 2 ? peak : 40000;
      log += "01/02/26," + testing_env::clockText(36000 + s) +
             QStringLiteral(",%1,%2,%3,%4\r\n")
                 .arg(rpm)
                 .arg(500 + s)
                 .arg(1000 - s)
                 .arg(s % 2 ? QStringLiteral("8.25") : QStringLiteral("8.5"))
                 .toLatin1();
    }
  return log;
}

TEST(Logbook, FolderCsvFollowsNamesRunsAndTotals) {
  testing_env::writeLog(QStringLiteral("b"), runsLog({{0, 20}, {40, 52}}));
  testing_env::writeLog(QStringLiteral("a,1"), runsLog({{0, 30}}, 120000));
  testing_env::writeLog(QStringLiteral("Z"), "Date,Time,EGT\r\n01/02/26,10:00:00,1\r\n");  // no RPM: no runs
  testing_env::writeLog(QStringLiteral("broken"), "not a log\r\n");
  QFile::copy(testing_env::dataFolder() + "/b.txt", testing_env::dataFolder() + "/c.TXT");  // not a log name
  QDir(testing_env::dataFolder()).mkdir(QStringLiteral("d.txt"));                           // a folder

  // Upper case sorts before lower case, so Z comes first. Names are listed without judging the
  // contents, which is why "broken" is here too.
  EXPECT_EQ(analysis::logNamesIn(testing_env::dataFolder()),
            (QStringList{QStringLiteral("Z"), QStringLiteral("a,1"), QStringLiteral("b"), QStringLiteral("broken")}));
  const analysis::LogbookCsvRun run = analysis::logbookCsvOfFolder(testing_env::dataFolder(), LogbookParams{}, false);
  // The name with a comma is quoted. TOTAL adds up durations and fuel, 30 + 20 + 12 = 62, but
  // takes the highest RPM and EGT and the lowest battery value. It has no start.
  EXPECT_EQ(run.csv.toStdString(),
            "log,run,start,duration_s,max_rpm,max_egt,fuel_used,min_ecubat\n"
            "\"a,1\",1,2026-02-01 10:00:00,30,120000,530,30,8.25\n"
            "b,1,2026-02-01 10:00:00,20,90000,520,20,8.25\n"
            "b,2,2026-02-01 10:00:40,12,90000,552,12,8.25\n"
            "TOTAL,3,,62,120000,552,62,8.25\n");
  // Only the unreadable log is a problem. Z loads but has no runs, so it gives neither a row nor a
  // message.
  ASSERT_EQ(run.problems.size(), 1);
  EXPECT_TRUE(run.problems[0].contains(QStringLiteral("broken.txt"))) << run.problems[0].toStdString();
}

TEST(Logbook, NumbersAndEmptyFields) {
  EXPECT_EQ(analysis::csvNumber(std::nullopt), QByteArray());
  EXPECT_EQ(analysis::csvNumber(12.0), "12");
  // Negative zero is written without its sign.
  EXPECT_EQ(analysis::csvNumber(-0.0), "0");
  EXPECT_EQ(analysis::csvNumber(1.5), "1.5");
  // The number keeps as many digits as it needs to read back as the same double, here 17, instead
  // of being rounded to 0.3.
  EXPECT_EQ(analysis::csvNumber(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(analysis::csvNumber(1e300), "1e+300");

  // No fuel or battery column: those fields and their totals stay empty.
  testing_env::writeLog(QStringLiteral("lean"), runsLog({{0, 12}}, 90000, "Date,Time,RPM,EGT"));
  const analysis::LogbookCsvRun run = analysis::logbookCsvOfFolder(testing_env::dataFolder(), LogbookParams{}, false);
  EXPECT_EQ(run.csv.toStdString(),
            "log,run,start,duration_s,max_rpm,max_egt,fuel_used,min_ecubat\n"
            "lean,1,2026-02-01 10:00:00,12,90000,512,,\n"
            "TOTAL,1,,12,90000,512,,\n");
  // A book without logs still gets its title and TOTAL rows. Run count and duration are sums and
  // so 0, while the other figures have no value and stay empty.
  EXPECT_EQ(analysis::logbookCsv({}).toStdString(),
            "log,run,start,duration_s,max_rpm,max_egt,fuel_used,min_ecubat\nTOTAL,0,,0,,,,\n");
}

// A log of numbers beyond the double range: those fields are no readings, the totals stay finite.
TEST(Logbook, NumbersBeyondTheDoubleRangeAreNoReadings) {
  QByteArray log = runsLog({{0, 12}});
  // All three replacements hit the row of second 6, the middle of the run: its peak RPM, EGT 506
  // and fuel 994.
  log.replace(",90000,", ",1e309,").replace(",506,", ",-1e309,").replace(",994,", ",1e309,");
  testing_env::writeLog(QStringLiteral("wild"), log);
  testing_env::writeLog(QStringLiteral("good"), runsLog({{0, 10}}));
  const analysis::LogbookCsvRun run = analysis::logbookCsvOfFolder(testing_env::dataFolder(), LogbookParams{}, false);
  // With its peak gone, "wild" has 40000 as its highest RPM. The missing reading does not split
  // the run, and fuel used is still 1000 - 988 = 12.
  EXPECT_EQ(run.csv.toStdString(),
            "log,run,start,duration_s,max_rpm,max_egt,fuel_used,min_ecubat\n"
            "good,1,2026-02-01 10:00:00,10,90000,510,10,8.25\n"
            "wild,1,2026-02-01 10:00:00,12,40000,512,12,8.25\n"
            "TOTAL,2,,22,90000,512,22,8.25\n");
  EXPECT_FALSE(run.csv.contains("inf"));
}

TEST(Logbook, CacheGivesTheSameBookAndNoticesChangedLogs) {
  const QString folder = testing_env::dataFolder();
  // The runs last 15, 16, 17, 18 and 19 seconds, which the stricter parameters below rely on.
  for (int i = 0; i < 5; ++i) testing_env::writeLog(QStringLiteral("log%1").arg(i), runsLog({{0, 15 + i}}));
  const QString cacheFile = analysis::logbookCacheFile(folder);
  EXPECT_FALSE(cacheFile.startsWith(QDir(folder).absolutePath()));
  // An empty variable would make the startsWith check below pass for any path, so it is ruled out
  // first.
  EXPECT_FALSE(qEnvironmentVariable("AVELOR_CACHE").isEmpty());
  EXPECT_TRUE(cacheFile.startsWith(qEnvironmentVariable("AVELOR_CACHE")));

  analysis::LogbookBuild build;
  build.cacheFile = cacheFile;
  // The first build finds no cache and writes one; the second has to take all its logs from that
  // file.
  const analysis::Logbook cold = analysis::buildLogbook(folder, LogbookParams{}, build);
  ASSERT_TRUE(QFileInfo::exists(cacheFile));
  const analysis::Logbook warm = analysis::buildLogbook(folder, LogbookParams{}, build);
  ASSERT_EQ(warm.logs.size(), 5u);
  for (const analysis::LogbookEntry& e : warm.logs) EXPECT_TRUE(e.fromCache) << e.name.toStdString();
  EXPECT_EQ(analysis::logbookCsv(warm), analysis::logbookCsv(cold));

  // A changed log is read again, the others still come from the cache.
  QThread::msleep(20);
  // log2 grows from 17 to 40 seconds, so its size changes as well as its content, and the pause
  // before lets its modification time move on.
  testing_env::writeLog(QStringLiteral("log2"), runsLog({{0, 40}}));
  const analysis::Logbook changed = analysis::buildLogbook(folder, LogbookParams{}, build);
  EXPECT_FALSE(changed.logs[2].fromCache);
  EXPECT_TRUE(changed.logs[1].fromCache);
  EXPECT_EQ(changed.logs[2].runs.runs.at(0).durationSeconds, 40);
  // The build without a cache file is the reference: a mix of cached and newly read logs has to
  // give the same book.
  EXPECT_EQ(analysis::logbookCsv(changed), analysis::logbookCsv(analysis::buildLogbook(folder, LogbookParams{})));

  // Other parameters do not use runs counted with the old ones.
  const analysis::Logbook strict = analysis::buildLogbook(folder, LogbookParams{20000, 5, 18}, build);
  for (const analysis::LogbookEntry& e : strict.logs) EXPECT_FALSE(e.fromCache);
  // The runs now last 15, 16, 40, 18 and 19 seconds. Three of them reach 18, so a run of exactly
  // the minimum length counts.
  EXPECT_EQ(analysis::totalsOf(strict).runs, 3);

  // A damaged cache is ignored and written anew.
  for (const QByteArray& damage : {QByteArray(), QByteArray("garbage"), QByteArray(4096, '\xff')}) {
    QFile f(cacheFile);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    f.close();
    // The empty entry stands for a subtle damage: one bit flipped in the middle of a valid cache,
    // with the size unchanged. The other two entries replace the whole file.
    if (damage.isEmpty() && bytes.size() > 40)
      bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
    else
      bytes = damage;
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    EXPECT_TRUE(analysis::readLogbookCache(cacheFile, LogbookParams{20000, 5, 18}).isEmpty());
    const analysis::Logbook rebuilt = analysis::buildLogbook(folder, LogbookParams{20000, 5, 18}, build);
    EXPECT_EQ(analysis::logbookCsv(rebuilt), analysis::logbookCsv(strict));
    // Five entries come back although two logs have no run under these parameters. The rewritten
    // file is also the valid cache that the next pass damages.
    EXPECT_EQ(analysis::readLogbookCache(cacheFile, LogbookParams{20000, 5, 18}).size(), 5);
  }
}

TEST(Logbook, CancelledBuildsSayTheyWereCancelled) {
  for (int i = 0; i < 3; ++i) testing_env::writeLog(QStringLiteral("log%1").arg(i), runsLog({{0, 15}}));
  // The flag is set before the build starts. The build gets only pointers to these atomics, so
  // they must outlive it.
  std::atomic<bool> cancel{true};
  std::atomic<int> done{0}, total{0};
  analysis::LogbookBuild build;
  build.cancel = &cancel;
  build.logsDone = &done;
  build.logsTotal = &total;
  const analysis::Logbook book = analysis::buildLogbook(testing_env::dataFolder(), LogbookParams{}, build);
  EXPECT_TRUE(book.cancelled);
  EXPECT_EQ(total.load(), 3);
  // Logs passed over because of the cancel still count as done, so the progress reaches its total.
  EXPECT_EQ(done.load(), 3);
}

TEST(Logbook, ServiceHoursCountRunsStartingAfterTheService) {
  testing_env::writeLog(QStringLiteral("a"), runsLog({{0, 20}, {100, 130}}));
  testing_env::writeLog(QStringLiteral("nodate"), "Time,RPM\r\n");
  const analysis::Logbook book = analysis::buildLogbook(testing_env::dataFolder(), LogbookParams{});
  // Without a service time all runs count: 20 + 30 seconds.
  EXPECT_EQ(analysis::engineSecondsSince(book, std::nullopt), 50);
  // The service falls between the runs starting at 10:00:00 and 10:01:40, so only the second one's
  // 30 seconds count.
  EXPECT_EQ(analysis::engineSecondsSince(book, analysis::rowClockSecondsOf(QStringLiteral("2026-02-01T10:00:30"))), 30);
  EXPECT_EQ(analysis::engineSecondsSince(book, analysis::rowClockSecondsOf(QStringLiteral("2026-02-01T09:00:00"))), 50);
  // A date alone is accepted. Had it read as no time, the result would be 50 and not 0.
  EXPECT_EQ(analysis::engineSecondsSince(book, analysis::rowClockSecondsOf(QStringLiteral("2026-02-02"))), 0);
  EXPECT_EQ(analysis::rowClockSecondsOf(QStringLiteral("yesterday")), std::nullopt);
  // One day and one second after the start of 1970, with no time zone shift.
  EXPECT_EQ(analysis::rowClockSecondsOf(QStringLiteral("1970-01-02T00:00:01")), 86401);
}

}  // namespace
