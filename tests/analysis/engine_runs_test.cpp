/*
 * Checks how engine runs are found in the bytes of a log: which rows count as running, which gaps
 * part two runs and which runs last long enough to be kept. Most tests build a small log from Row
 * entries through logOf, so the expected durations follow from the entries' seconds. Others cover
 * line ends, malformed lines, settings and unreadable files. The last test computes the runs a
 * second way, from the loader's rows, and expects both ways to agree on generated flights.
 */
#include "analysis/engine_runs.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "flight_log_generator.h"
#include "logdata/log_loader.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include "core/utilities.h"
#include <cmath>

namespace {

using analysis::EngineRun;
using analysis::LogbookParams;
using analysis::LogRuns;

// Rows of "Date,Time,RPM,EGT,Fuel,EcuBat" from one start time, a row per entry at `seconds` after it.
struct Row {
  // The fields are texts, not numbers, so a test can write an empty or blank one; the defaults let
  // a test name just the time and RPM.
  double seconds;
  const char* rpm;
  const char* egt = "500";
  const char* fuel = "1000";
  const char* bat = "8.2";
};

// The hour wraps at 24, so 86405 s is written as 00:00:05.
QByteArray timeText(double s) {
  const int whole = static_cast<int>(std::floor(s));
  QByteArray t = QStringLiteral("%1:%2:%3")
                     .arg(whole / 3600 % 24, 2, 10, QLatin1Char('0'))
                     .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
                     .arg(whole % 60, 2, 10, QLatin1Char('0'))
                     .toLatin1();
  // Expects times in whole tenths: 17.5 s ends in ".5", and a whole second gets no fraction at
  // all.
  const int tenths = static_cast<int>(std::lround((s - whole) * 10));
  if (tenths) t += '.' + QByteArray::number(tenths);
  return t;
}

// The date stays the same on every row, even when the start time carries the rows past midnight.
QByteArray logOf(const std::vector<Row>& rows, double startOfDay = 36000, const char* eol = "\r\n") {
  QByteArray log = QByteArray("Date,Time,RPM,EGT,Fuel,EcuBat") + eol;
  for (const Row& r : rows)
    log +=
        "01/02/26," + timeText(startOfDay + r.seconds) + ',' + r.rpm + ',' + r.egt + ',' + r.fuel + ',' + r.bat + eol;
  return log;
}

// Running rows every second from `from` to `to` seconds.
void running(std::vector<Row>& rows, int from, int to, const char* rpm = "40000") {
  // Both ends are included: 0 to 10 gives eleven rows and a run of 10 s.
  for (int s = from; s <= to; ++s) rows.push_back({double(s), rpm});
}

std::vector<double> durations(const LogRuns& r) {
  std::vector<double> d;
  for (const EngineRun& run : r.runs) d.push_back(run.durationSeconds);
  return d;
}

TEST(EngineRuns, GapsThresholdAndMinimumDecideTheRuns) {
  struct Case {
    const char* what;
    std::vector<Row> rows;
    std::vector<double> durations;
  };
  std::vector<Case> cases;
  {
    Case c{"a stop of exactly the gap keeps the run", {}, {20}};
    // The running rows at 10 s and 15 s are 5 s apart, which still joins them into one run from 0
    // to 20.
    running(c.rows, 0, 10);
    running(c.rows, 15, 20);
    cases.push_back(c);
  }
  {
    Case c{"a stop just over the gap ends it", {}, {12, 12.5}};
    // From 12 to 17.5 is 5.5 s, so the second run starts at 17.5 and lasts 12.5 s.
    running(c.rows, 0, 12);
    c.rows.push_back({17.5, "40000"});
    running(c.rows, 18, 30);
    cases.push_back(c);
  }
  {
    Case c{"a failed start never reaches the threshold", {}, {}};
    running(c.rows, 0, 30, "19999.9");
    cases.push_back(c);
  }
  {
    Case c{"the threshold itself runs", {}, {30}};
    running(c.rows, 0, 30, "20000");
    cases.push_back(c);
  }
  {
    Case c{"a blip shorter than the minimum is not counted, one of the minimum is", {}, {10}};
    // The first group lasts 9 s and is dropped, the second exactly 10 s and is kept.
    running(c.rows, 0, 9);
    running(c.rows, 100, 110);
    cases.push_back(c);
  }
  {
    Case c{"idle rows between running rows do not join a stop", {}, {14}};
    // Gaps are measured between running rows: 5 to 14 is 9 s, although the idle rows are a second
    // apart. The first run then lasts 5 s and falls below the minimum, which leaves only 14..28.
    running(c.rows, 0, 5);
    for (int s = 6; s <= 13; ++s) c.rows.push_back({double(s), "1000"});  // 8 s below the threshold
    running(c.rows, 14, 28);
    cases.push_back(c);
  }
  {
    Case c{"an empty RPM field is no value: the engine does not run there", {}, {10, 12}};
    running(c.rows, 0, 10);
    // Blank rows leave 7 s between the running rows at 10 and 17, so the run is split there.
    for (int s = 11; s <= 16; ++s) c.rows.push_back({double(s), ""});
    running(c.rows, 17, 29);
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    const LogRuns r = analysis::engineRunsOfBytes(logOf(c.rows), LogbookParams{});
    // The failed start expects no runs, which a log that could not be read might also give; the
    // check tells the two apart.
    ASSERT_TRUE(r.ok()) << c.what;
    EXPECT_EQ(durations(r), c.durations) << c.what;
  }
}

TEST(EngineRuns, PeaksCoverTheRowsFromFirstToLastRunningRow) {
  std::vector<Row> rows;
  rows.push_back({0, "0", "900", "2000", "7.0"});      // before the run: not counted
  rows.push_back({1, "50000", "600", "1500", "8.1"});  // first running row
  rows.push_back({2, "90000", "650", "1490", "8.0"});
  rows.push_back({3, "3000", "880", "1480", "7.5"});   // idle inside the run: counted
  rows.push_back({5, "60000", "700", "", "7.9"});      // no fuel value here
  rows.push_back({9, "40000", "620", "1200", "8.0"});  // last running row
  rows.push_back({10, "2000", "990", "1100", "6.0"});  // after the run: not counted
  QByteArray log = logOf(rows);
  // A row without a readable time is left out, whatever it holds.
  log.insert(log.indexOf("01/02/26,10:00:09"), "01/02/26,10:00:xx,99999,999,0,1.0\r\n");
  LogbookParams p;
  // The run lasts 8 s, from 1 to 9, and the default minimum would drop it.
  p.minSeconds = 5;
  const LogRuns r = analysis::engineRunsOfBytes(log, p);
  ASSERT_EQ(r.runs.size(), 1u);
  const EngineRun& run = r.runs[0];
  EXPECT_EQ(run.firstRow, 1);
  // The inserted line still takes a row number, which moves the last running row from 5 to 6.
  EXPECT_EQ(run.lastRow, 6);
  EXPECT_EQ(run.durationSeconds, 8);
  EXPECT_EQ(run.maxRpm, 90000);
  // The highest value inside the run stands on the idle row; the 900 and 990 outside it must not
  // show.
  EXPECT_EQ(run.maxEgt, 880);
  EXPECT_EQ(run.minEcuBat, 7.5);
  // First running row less last: 1500 - 1200. The blank field between them has no effect.
  EXPECT_EQ(run.fuelUsed, 300);
  // The log's dates put the day first: 01/02/26 is 1 February.
  EXPECT_EQ(analysis::formatRowTime(run.start), QStringLiteral("2026-02-01 10:00:01"));

  // Fuel used needs a value at both ends.
  rows[5].fuel = " ";
  EXPECT_EQ(analysis::engineRunsOfBytes(logOf(rows), p).runs.at(0).fuelUsed, std::nullopt);
}

TEST(EngineRuns, ARunAcrossMidnightAndTimesWithoutADate) {
  std::vector<Row> rows;
  running(rows, 0, 15);
  // Starts at 23:59:55, so the clock falls back to 00:00:00 after 5 s under an unchanged date; the
  // duration must still come out as 15 s.
  const LogRuns r = analysis::engineRunsOfBytes(logOf(rows, 86400 - 5), LogbookParams{});
  ASSERT_EQ(r.runs.size(), 1u);
  EXPECT_EQ(r.runs[0].durationSeconds, 15);
  EXPECT_EQ(analysis::formatRowTime(r.runs[0].start), QStringLiteral("2026-02-01 23:59:55"));

  const QByteArray noDate =
      "Time,RPM\r\n"  // no header: the loader refuses it too
      "10:00:00,50000\r\n";
  EXPECT_EQ(analysis::engineRunsOfBytes(noDate, LogbookParams{}).error, logdata::LoadError::NoHeader);
  QByteArray badDates = "Dates,Time,RPM\r\n";  // starts with "Date" but no column is named so
  for (int s = 0; s <= 12; ++s) badDates += "x," + timeText(36000 + s) + ",30000\r\n";
  const LogRuns d = analysis::engineRunsOfBytes(badDates, LogbookParams{});
  ASSERT_EQ(d.runs.size(), 1u);
  // Without a readable date the run is still found by its clock times, and its start is written
  // without a date.
  EXPECT_EQ(analysis::formatRowTime(d.runs[0].start), QStringLiteral("10:00:00"));
  // A column the log lacks gives no value rather than zero.
  EXPECT_EQ(d.runs[0].maxEgt, std::nullopt);
  EXPECT_EQ(d.runs[0].fuelUsed, std::nullopt);
  EXPECT_EQ(d.runs[0].minEcuBat, std::nullopt);
}

TEST(EngineRuns, LinesAndHeaderAreReadAsTheLoaderReadsThem) {
  std::vector<Row> rows;
  running(rows, 0, 20);
  const LogRuns crlf = analysis::engineRunsOfBytes(logOf(rows), LogbookParams{});
  ASSERT_EQ(crlf.runs.size(), 1u);
  for (const char* eol : {"\n", "\r"}) {
    const LogRuns other = analysis::engineRunsOfBytes(logOf(rows, 36000, eol), LogbookParams{});
    // Whole runs are compared, so rows, times and peaks must all be the same whatever ends the
    // lines.
    EXPECT_EQ(other.runs, crlf.runs) << int(eol[0]);
  }
  // A preamble before the header, a padded header name, short and long lines, a NUL byte.
  QByteArray log = "recorder 1.2\r\nDate,Time, RPM ,EGT\r\n";
  for (int s = 0; s <= 12; ++s) log += "01/02/26," + timeText(36000 + s) + ",30000,400,extra,fields\r\n";
  log += "01/02/26,10:00:13\r\n";  // no RPM field: not running
  // The lengths are given because a QByteArray made from a plain C string would stop at the NUL:
  // 25 bytes before it, then the NUL and three nines.
  log += QByteArray("01/02/26,10:00:14,30000,7", 25) +
         QByteArray(
             "\0"
             "999",
             4) +
         "\r\n";
  const LogRuns r = analysis::engineRunsOfBytes(log, LogbookParams{});
  ASSERT_EQ(r.runs.size(), 1u);
  // Rows count from the line after the header, so the preamble does not shift them.
  EXPECT_EQ(r.runs[0].firstRow, 0);
  // Row 13 is not running, but rows 12 and 14 are only 2 s apart, so the run goes on to row 14.
  EXPECT_EQ(r.runs[0].lastRow, 14);
  EXPECT_EQ(r.runs[0].durationSeconds, 14);
  // The digits behind the NUL must not raise the peak above the 400 of the other rows.
  EXPECT_EQ(r.runs[0].maxEgt, 400);

  // A header on line 11 is not found; a log without an RPM column has no runs.
  QByteArray late;
  for (int i = 0; i < 10; ++i) late += "x\r\n";
  EXPECT_EQ(analysis::engineRunsOfBytes(late + logOf(rows), LogbookParams{}).error, logdata::LoadError::NoHeader);
  const LogRuns noRpm = analysis::engineRunsOfBytes("Date,Time,EGT\r\n01/02/26,10:00:00,500\r\n", LogbookParams{});
  // A missing RPM column is no error, unlike a missing header.
  EXPECT_TRUE(noRpm.ok());
  EXPECT_TRUE(noRpm.runs.empty());
}

TEST(EngineRuns, SettingsChooseThresholdGapAndMinimum) {
  // Must come before the writes below, while the settings still hold no logbook values.
  EXPECT_EQ(LogbookParams::fromSettings(), LogbookParams{});
  core::writeSetting(core::setting::LogbookRpm, QStringLiteral("35000"));
  core::writeSetting(core::setting::LogbookGap, QStringLiteral("2.5"));
  core::writeSetting(core::setting::LogbookMin, QStringLiteral("3"));
  const LogbookParams p = LogbookParams::fromSettings();
  EXPECT_EQ(p, (LogbookParams{35000, 2.5, 3}));
  std::vector<Row> rows;
  // These rows would run at the default threshold but stay below the stored 35000.
  running(rows, 0, 4, "34000");
  running(rows, 5, 9);
  running(rows, 13, 16);
  // The running rows at 9 and 13 are 4 s apart, over the gap of 2.5, so there are two runs: 5..9
  // lasts 4 s and 13..16 lasts 3 s, exactly the minimum.
  EXPECT_EQ(durations(analysis::engineRunsOfBytes(logOf(rows), p)), (std::vector<double>{4, 3}));
}

TEST(EngineRuns, FilesThatCannotBeRead) {
  const LogbookParams p;
  EXPECT_EQ(analysis::engineRunsOfFile(testing_env::dataFolder() + "/none.txt", p).error, logdata::LoadError::Missing);
  const QString path = testing_env::writeLog(QStringLiteral("locked"), "Date,Time,RPM\r\n");
  QFile::setPermissions(path, QFileDevice::Permissions{});
  if (!QFile(path).open(QIODevice::ReadOnly)) {  // root reads anything
    const LogRuns r = analysis::engineRunsOfFile(path, p);
    EXPECT_EQ(r.error, logdata::LoadError::Unreadable);
    EXPECT_FALSE(r.reason.isEmpty());
  }
}

}  // namespace

namespace {

// The runs computed the plain way from the loader's rows, to hold the lean reader against.
std::vector<EngineRun> runsFromLoader(const QByteArray& bytes, const LogbookParams& p) {
  logdata::ColumnTable table;
  const logdata::LoadResult load = logdata::loadLogBytes(bytes, table, QStringLiteral("t"));
  const int rpm = analysis::columnNamed(table, "RPM"), egt = analysis::columnNamed(table, "EGT");
  const int fuel = analysis::columnNamed(table, "Fuel"), bat = analysis::columnNamed(table, "EcuBat");
  const analysis::RowTimes times = analysis::rowTimesOf(load.store, table);
  // A column that is not there (index below 0) and a blank field both give no value, so neither
  // can enter a peak or count as running.
  auto value = [&](int c, int r) -> std::optional<double> {
    const QString f = c < 0 ? QString() : load.store.fullField(c, r).trimmed();
    if (f.isEmpty()) return std::nullopt;
    return core::leadingNumber(f);
  };
  // Holds only rows with a readable time and enough RPM, so the gaps below are measured from one
  // running row to the next, whatever lies between.
  std::vector<int> runningRows;
  for (int r = 0; r < load.rowCount; ++r)
    if (times.has(r) && rpm >= 0 && value(rpm, r) && *value(rpm, r) >= p.rpmThreshold) runningRows.push_back(r);
  std::vector<EngineRun> runs;
  for (std::size_t i = 0; i < runningRows.size();) {
    std::size_t j = i;
    // Extends the run while the next running row is near enough. With a gap of 5, running rows at
    // 0, 1, 2 and 9 s give one run of 0..2 and another that starts at 9. The difference is taken
    // without its sign, so a step back in time counts by its size.
    while (j + 1 < runningRows.size() &&
           std::abs(times.seconds(runningRows[j + 1]) - times.seconds(runningRows[j])) <= p.gapSeconds)
      ++j;
    EngineRun run;
    run.firstRow = runningRows[i];
    run.lastRow = runningRows[j];
    // Safe to dereference: every row in runningRows was checked to have a time.
    run.start = *times.at(run.firstRow);
    run.durationSeconds = times.seconds(run.lastRow) - times.seconds(run.firstRow);
    // Goes over all rows between the ends, idle ones too, since their values count towards the
    // peaks.
    for (int r = run.firstRow; r <= run.lastRow; ++r) {
      if (!times.has(r)) continue;
      if (auto v = value(rpm, r); v && (!run.maxRpm || *v > *run.maxRpm)) run.maxRpm = v;
      if (auto v = value(egt, r); v && (!run.maxEgt || *v > *run.maxEgt)) run.maxEgt = v;
      if (auto v = value(bat, r); v && (!run.minEcuBat || *v < *run.minEcuBat)) run.minEcuBat = v;
    }
    const auto f0 = value(fuel, run.firstRow), f1 = value(fuel, run.lastRow);
    if (f0 && f1) run.fuelUsed = *f0 - *f1;
    // The minimum is applied only once the run is complete, and a run of exactly that length
    // stays.
    if (run.durationSeconds >= p.minSeconds) runs.push_back(run);
    i = j + 1;
  }
  return runs;
}

TEST(EngineRuns, AgreeWithTheLoadersRowsOnGeneratedFlights) {
  for (unsigned seed : {1u, 2u, 7u}) {
    samples::FlightLogOptions o;
    o.seed = seed;
    o.rows = 6000;
    // One of the seeds puts lines before the header, so finding the header is compared as well.
    o.preambleLines = seed == 2 ? 3 : 0;
    const QByteArray bytes = QByteArray::fromStdString(samples::flightLogText(o));
    // The second set parts runs at short gaps; the third has a minimum of 0, which keeps even a
    // run of a single row.
    for (const LogbookParams& p : {LogbookParams{}, LogbookParams{60000, 1, 2}, LogbookParams{1, 0.5, 0}}) {
      const LogRuns lean = analysis::engineRunsOfBytes(bytes, p);
      const std::vector<EngineRun> plain = runsFromLoader(bytes, p);
      // Two empty lists would agree without proving anything.
      EXPECT_FALSE(plain.empty()) << seed;
      EXPECT_EQ(lean.runs, plain) << seed << " " << p.rpmThreshold;
    }
  }
}

}  // namespace
