// The comparison batch command: each log's figures are what the statistics command prints for it
// over the rows lined up, and the difference is theirs.
#include "analysis/flight_alignment.h"
#include "analysis/row_time.h"
#include "batch_fixture.h"
#include "flight_log_generator.h"
#include "logdata/log_loader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Returns the path of the new log. A failed write is reported here, and the test then goes on to
// fail at loading.
QString generatedLog(const QString& name, int rows, unsigned seed, double sampleSeconds = 0.5) {
  const QString path = testing_env::outsideFolder() + QLatin1Char('/') + name + QStringLiteral(".txt");
  samples::FlightLogOptions options;
  options.rows = rows;
  options.seed = seed;
  options.sampleSeconds = sampleSeconds;
  EXPECT_TRUE(samples::writeFlightLogFile(path.toStdString(), options));
  return path;
}

// For small logs whose exact fields matter, such as blank or unreadable times.
QString writtenLog(const QString& name, const QByteArray& bytes) {
  const QString path = testing_env::outsideFolder() + QLatin1Char('/') + name + QStringLiteral(".txt");
  testing_env::writeBytes(path, bytes);
  return path;
}

// Malformed JSON is reported and gives an empty object whose figures then read as 0, so the parse
// failure is the one to look at first.
QJsonObject objectOf(const QByteArray& json) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << json.left(300).toStdString();
  return doc.object();
}

// The form that --rows takes, so the range one run reports can be handed to the next.
QString rowsOf(const QJsonObject& stats) {
  return QStringLiteral("%1-%2").arg(stats.value("first_row").toInt()).arg(stats.value("last_row").toInt());
}

// The --compare output checked against two --stats runs over the ranges it names; its object.
QJsonObject expectStatsOfBoth(const QStringList& arguments, const QString& first, const QString& second) {
  const batchtest::Run run = batchtest::runViewer(arguments);
  EXPECT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
  EXPECT_EQ(run.out.count('\n'), 1);
  const QJsonObject all = objectOf(run.out);
  const QJsonObject a = all.value("first").toObject(), b = all.value("second").toObject();
  // The ranges come from the comparison's own output, so --stats is asked for exactly those rows.
  // Its output ends in a newline that the comparison does not have inside its line, hence the
  // chopped(1) below.
  const batchtest::Run statsA = batchtest::runViewer({"--stats", first, "--rows", rowsOf(a)});
  const batchtest::Run statsB = batchtest::runViewer({"--stats", second, "--rows", rowsOf(b)});
  EXPECT_EQ(statsA.code, 0);
  EXPECT_EQ(statsB.code, 0);
  // Byte for byte: the same figures, the same order, the same writing of each number.
  EXPECT_TRUE(
      run.out.startsWith("{\"first\": " + statsA.out.chopped(1) + ", \"second\": " + statsB.out.chopped(1) + ", "))
      << run.out.left(400).toStdString();

  // The difference is the second minus the first. No tolerance is allowed: each must read back as
  // the subtraction of the two printed figures, as 1000 - 1200 = -200 for durations.
  const QJsonObject d = all.value("difference").toObject();
  for (const char* key : {"rows", "duration_s", "distance_m"})
    EXPECT_EQ(d.value(key).toDouble(), b.value(key).toDouble() - a.value(key).toDouble()) << key;
  const QJsonArray ac = a.value("channels").toArray(), bc = b.value("channels").toArray();
  const QJsonArray dc = d.value("channels").toArray();
  // Both logs come from the recorder: the same channels in the same order.
  EXPECT_EQ(dc.size(), ac.size());
  // Bounded by the shortest of the three lists, so a mismatch in length is not followed by reads
  // past an end.
  for (int k = 0; k < int(std::min(dc.size(), std::min(ac.size(), bc.size()))); ++k) {
    const QJsonObject x = ac[k].toObject(), y = bc[k].toObject(), z = dc[k].toObject();
    EXPECT_EQ(z.value("name"), x.value("name"));
    EXPECT_EQ(z.value("count").toDouble(), y.value("count").toDouble() - x.value("count").toDouble());
    for (const char* key : {"min", "max", "mean", "first", "last"})
      EXPECT_EQ(z.value(key).toDouble(), y.value(key).toDouble() - x.value(key).toDouble())
          << x.value("name").toString().toStdString() << " " << key;
  }
  return all;
}

// Members are initialised in the order declared, and that order matters: loadLog() fills `table`,
// which must exist by then, and `times` is worked out from both.
struct Loaded {
  logdata::ColumnTable table;
  logdata::LoadResult load;
  analysis::RowTimes times;
  explicit Loaded(const QString& path)
      : load(logdata::loadLog(path, table)), times(analysis::rowTimesOf(load.store, table)) {}
};

TEST(BatchCompare, EachLogHasItsStatisticsOverTheRowsLinedUp) {
  // Another rate in each log: rows every half second and every 0.2 s.
  const QString first = generatedLog(QStringLiteral("Today"), 2400, 3);
  // The first log lasts about 2400 x 0.5 = 1200 s and this one 5000 x 0.2 = 1000 s. Equal times
  // thus fall on different rows, 50 s being about row 100 and row 250, and the whole first log
  // runs past the end of the second.
  const QString second = generatedLog(QStringLiteral("Last week"), 5000, 5, 0.2);
  const Loaded a(first), b(second);
  const double threshold = 20000;  // the logbook's default
  const int startA = analysis::engineStartRow(a.load.store, a.table, a.times, threshold);
  const int startB = analysis::engineStartRow(b.load.store, b.table, b.times, threshold);
  // Were both engine starts at row 0, aligning by engine would be no different from aligning by
  // start.
  ASSERT_GT(startA, 0);
  ASSERT_GT(startB, 0);

  struct Case {
    QStringList arguments;
    QString firstRows;  // the range asked of the first log
  };
  // Whatever the alignment, the first log must keep the rows asked for; it is the second log's
  // range that is derived.
  const Case cases[] = {
      {{}, QStringLiteral("0-2399")},
      {{"--align", "start", "--rows", "100-900"}, QStringLiteral("100-900")},
      {{"--align", "engine"}, QStringLiteral("0-2399")},
      {{"--align", "engine", "--rows", "300-1500"}, QStringLiteral("300-1500")},
      {{"--align", "rows:40,1000", "--rows", "0-500"}, QStringLiteral("0-500")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    // The second log is named before the first on the command line, while the output puts the
    // first one first.
    const QJsonObject all = expectStatsOfBoth(QStringList{"--compare", second, first} + c.arguments, first, second);
    EXPECT_EQ(rowsOf(all.value("first").toObject()), c.firstRows);
    EXPECT_EQ(all.value("first").toObject().value("log").toString(), "Today");
    EXPECT_EQ(all.value("second").toObject().value("log").toString(), "Last week");
  }

  // The engine starts line up with each other, at the offset between their times.
  const QString engineRow = QStringLiteral("%1-%1").arg(startA);
  const QJsonObject engine =
      expectStatsOfBoth({"--compare", second, first, "--align", "engine", "--rows", engineRow}, first, second);
  // A range of one row, the first log's engine start, must land on exactly one row of the second:
  // its own start.
  EXPECT_EQ(rowsOf(engine.value("second").toObject()), QStringLiteral("%1-%1").arg(startB));
  const analysis::FlightClock clockA(a.times), clockB(b.times);
  // The offset is the second's time minus the first's: starts at 120 s and 100 s would give -20.
  EXPECT_EQ(engine.value("offset_s").toDouble(), clockB.time(startB) - clockA.time(startA));

  // Picked rows: row A of the first with row B of the second.
  const QJsonObject picked =
      objectOf(batchtest::runViewer({"--compare", second, first, "--align", "rows:40,1000", "--rows", "40-40"}).out);
  // In the option the first log's row comes first, although its path comes last: row 40 is the
  // first log's and row 1000 the second's.
  EXPECT_EQ(rowsOf(picked.value("second").toObject()), QStringLiteral("1000-1000"));
}

// Status 1 is for logs or ranges that cannot be compared, 2 for a wrong option. Either way the
// output stays empty and the error is one line.
TEST(BatchCompare, WhatCannotBeComparedIsOneLineAndAFailingStatus) {
  const QString log = generatedLog(QStringLiteral("Flight"), 600, 7);
  const QString shortLog = generatedLog(QStringLiteral("Short"), 40, 8);
  // The RPM reaches only 100, far below the 20000 that counts as an engine start.
  const QString idle =
      writtenLog(QStringLiteral("Idle"), "Date,Time,RPM\r\n18/07/16,10:00:00,0\r\n18/07/16,10:00:01,100\r\n");
  // One time is blank and the other unreadable, so no row can be placed in time, even though the
  // RPM would count as a start.
  const QString untimed = writtenLog(QStringLiteral("Untimed"), "Date,Time,RPM\r\n18/07/16,,0\r\n18/07/16,x,50000\r\n");
  struct Case {
    QStringList arguments;
    const char* named;  // the file the line names
  };
  // The 600-row log ends at row 599, so "5-600" and "rows:600,0" are each one too far, and row 99
  // is beyond the 40 rows of the short log. In the last case row 300 lies at about 150 s, while
  // the short log ends at about 20 s.
  const Case cases[] = {
      {{"--compare", log + "x", log}, "Flight.txtx"},
      {{"--compare", log, log + "x"}, "Flight.txtx"},
      {{"--compare", log, log, "--rows", "5-600"}, "Flight"},
      {{"--compare", idle, log, "--align", "engine"}, "Idle"},
      {{"--compare", log, idle, "--align", "engine"}, "Idle"},
      {{"--compare", untimed, log}, "Untimed"},
      {{"--compare", log, untimed}, "Untimed"},
      {{"--compare", untimed, log, "--align", "rows:3,1"}, "Untimed"},
      {{"--compare", log, log, "--align", "rows:600,0"}, "Flight"},
      {{"--compare", shortLog, log, "--align", "rows:0,99"}, "Short"},
      // The short flight ends long before these rows of the first.
      {{"--compare", shortLog, log, "--rows", "300-599"}, "Short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const batchtest::Run run = batchtest::runViewer(c.arguments);
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.left(200).toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    // With two logs on the command line, the message has to tell which one is at fault.
    EXPECT_TRUE(run.err.contains(c.named)) << run.err.toStdString();
  }
  // An unknown alignment word is wrong usage, told apart by its status from logs that cannot be
  // compared.
  const batchtest::Run usage = batchtest::runViewer({"--compare", log, log, "--align", "middle"});
  EXPECT_EQ(usage.code, 2);
  EXPECT_TRUE(usage.out.isEmpty());
  EXPECT_EQ(usage.err.count('\n'), 1) << usage.err.toStdString();

  // A log compared with itself lines up row for row.
  const QJsonObject same = expectStatsOfBoth({"--compare", log, log, "--rows", "10-20"}, log, log);
  // No alignment was given, so the default applies: equal times from each log's start, and hence
  // equal rows and no offset.
  EXPECT_EQ(rowsOf(same.value("second").toObject()), QStringLiteral("10-20"));
  EXPECT_EQ(same.value("offset_s").toDouble(), 0);
}

}  // namespace
