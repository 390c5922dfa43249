/*
 * Checks the statistics over a range of rows, and their JSON form, against figures worked out by
 * hand or by a plain loop. Logs are given as bytes: loadBytes parses them into a Loaded, timesOf
 * derives the row times, and rangeStats takes the store, the table and those times together.
 * Ranges are row numbers with both ends included. kLog gathers the awkward fields in five rows and
 * is shared by the first statistics test and the first JSON test, so changing a row changes
 * expected figures in both.
 */
#include "analysis/geo_distance.h"
#include "analysis/range_stats.h"
#include "analysis/row_time.h"
#include "analysis/stats_json.h"
#include "logdata/log_loader.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>

namespace {

// A hand-made flight: blanks, a non-number, a hidden channel, a cut wide field, midnight, no-fix rows.
const QByteArray kLog =
    "Date,Time,RPM,EGT,Longitude,Latitude,Extra\r\n"
    "18/07/16,23:59:58,100,   ,002\xBA"
    "00.0000E,41\xBA"
    "00.0000N,1.5\r\n"
    "18/07/16,23:59:59,abc,650,002\xBA"
    "00.0000E,41\xBA"
    "01.0000N,123456789.25\r\n"
    "18/07/16,00:00:00.5,300,700,000\xBA"
    "00.0000E,00\xBA"
    "00.0000N,-2\r\n"
    "18/07/16,00:00:01,50x,690,002\xBA"
    "00.0000E,41\xBA"
    "02.0000N,\r\n"
    "18/07/16,bad,  ,680,002\xBA"
    "01.0000E,41\xBA"
    "02.0000N,7e2\r\n";

// "HH:MM:SS" of a second count.
QByteArray clockText(int s) {
  // Pads to two digits, and hours wrap after 24: second 3999 gives "01:06:39".
  auto two = [](int v) { return QByteArray::number(v).rightJustified(2, '0'); };
  return two(s / 3600 % 24) + ":" + two(s / 60 % 60) + ":" + two(s % 60);
}

// Keeps a log's column table beside its load result, since the statistics need the table and the
// result's store from the same load.
struct Loaded {
  logdata::ColumnTable table;
  logdata::LoadResult result;
};

// The loader fills the table in place and returns the rest. On the heap, both stay at one address
// when the pointer is handed on.
std::unique_ptr<Loaded> loadBytes(const QByteArray& bytes) {
  auto l = std::make_unique<Loaded>();
  l->result = logdata::loadLogBytes(bytes, l->table, QStringLiteral("t"));
  return l;
}

analysis::RowTimes timesOf(const Loaded& l) { return analysis::rowTimesOf(l.result.store, l.table); }

TEST(Haversine, KnownDistances) {
  // One degree of latitude on the mean sphere: R * pi / 180.
  EXPECT_NEAR(analysis::haversineMetres(41, 2, 42, 2), 111195.0802, 1e-3);
  // The same point twice must give exactly 0, with no rounding left over.
  EXPECT_EQ(analysis::haversineMetres(41, 2, 41, 2), 0);
  // Half way round: pi R, also where rounding pushes the haversine past 1.
  EXPECT_NEAR(analysis::haversineMetres(0, 0, 0, 180), 3.14159265358979 * analysis::kEarthRadiusMetres, 1e-3);
  // a holds a single point and no length yet. Appending b has to add the step from a's last point
  // to b's first, 41 to 42, to b's own 42 to 43. Without that join the result would be one degree
  // instead of two.
  analysis::TrackLength a, b;
  a.add(41, 2);
  b.add(42, 2);
  b.add(43, 2);
  a.append(b);
  EXPECT_NEAR(a.metres(), 2 * 111195.0802, 1e-2);
}

TEST(RangeStats, FollowsTheValueRulesOverWholeFields) {
  const auto l = loadBytes(kLog);
  ASSERT_EQ(l->result.rowCount, 5);
  // Only Extra hidden: the statistics still cover it.
  const analysis::RangeStats s = analysis::rangeStats(l->result.store, l->table, 0, 4, timesOf(*l));
  EXPECT_EQ(s.rows, 5);
  ASSERT_TRUE(s.durationSeconds.has_value() == false);  // row 4 has no readable Time
  ASSERT_EQ(s.channels.size(), 3u);
  EXPECT_EQ(s.channels[0].name, "RPM");
  // "abc" reads 0 and "50x" reads 50; blanks have no value.
  EXPECT_EQ(s.channels[0].count, 4);
  EXPECT_EQ(s.channels[0].minimum, 0);
  EXPECT_EQ(s.channels[0].maximum, 300);
  // (100 + 0 + 300 + 50) / 4, with the blank of row 4 left out of the divisor.
  EXPECT_EQ(s.channels[0].mean, 112.5);
  EXPECT_EQ(s.channels[0].first, 100);
  // The last value is that of row 3, because a blank does not replace it.
  EXPECT_EQ(s.channels[0].last, 50);
  EXPECT_EQ(s.channels[1].name, "EGT");
  EXPECT_EQ(s.channels[1].count, 4);
  // Row 0 is blank here, so the first value comes from row 1, and the mean is (650 + 700 + 690 +
  // 680) / 4.
  EXPECT_EQ(s.channels[1].first, 650);
  EXPECT_EQ(s.channels[1].last, 680);
  EXPECT_EQ(s.channels[1].mean, 680);
  // The wide field is read whole, never as its cut list cell.
  EXPECT_EQ(s.channels[2].name, "Extra");
  EXPECT_EQ(s.channels[2].count, 4);
  EXPECT_EQ(s.channels[2].maximum, 123456789.25);
  // Written as 7e2 in the log: exponents are read as part of the number.
  EXPECT_EQ(s.channels[2].last, 700);
  // Fixes: rows 0, 1, 3, 4 (row 2 has none).
  const double expected = analysis::haversineMetres(41, 2, 41 + 1 / 60.0, 2) +
                          analysis::haversineMetres(41 + 1 / 60.0, 2, 41 + 2 / 60.0, 2) +
                          analysis::haversineMetres(41 + 2 / 60.0, 2, 41 + 2 / 60.0, 2 + 1 / 60.0);
  // Row 2's position of 0, 0 must be skipped and row 1 joined directly to row 3. Taken as a fix,
  // it would add thousands of kilometres.
  EXPECT_NEAR(s.distanceMetres, expected, 1e-6);

  // Across midnight on the same date: a day is added.
  const analysis::RangeStats night = analysis::rangeStats(l->result.store, l->table, 0, 3, timesOf(*l));
  ASSERT_TRUE(night.durationSeconds.has_value());
  // From 23:59:58 to 00:00:01, although the Date field stays the same.
  EXPECT_EQ(*night.durationSeconds, 3);
  // Fractions of a second are exact: the clock's large day count does not round them.
  const auto tenths = loadBytes("Date,Time\r\n18/07/16,10:00:00.1\r\n18/07/16,10:00:01.3\r\n19/07/16,00:00:00.35\r\n");
  const analysis::RowTimes tenthTimes = timesOf(*tenths);
  EXPECT_EQ(*analysis::rangeStats(tenths->result.store, tenths->table, 0, 1, tenthTimes).durationSeconds, 1.2);
  // From 10:00:00.1 to midnight and 0.35 s of the next day: 14 hours, or 50400 s, and 0.25 s.
  EXPECT_EQ(*analysis::rangeStats(tenths->result.store, tenths->table, 0, 2, tenthTimes).durationSeconds, 50400.25);
  const analysis::RangeStats one = analysis::rangeStats(l->result.store, l->table, 2, 2, timesOf(*l));
  EXPECT_EQ(one.rows, 1);
  // A single row has a duration of 0, not a missing one, as long as its time can be read.
  EXPECT_EQ(*one.durationSeconds, 0);
  EXPECT_EQ(one.distanceMetres, 0);
  EXPECT_EQ(one.channels[1].first, 700);
  // Outside the rows: kept inside; nothing left is an empty range.
  EXPECT_EQ(analysis::rangeStats(l->result.store, l->table, -5, 99, timesOf(*l)).rows, 5);
  const analysis::RangeStats none = analysis::rangeStats(l->result.store, l->table, 7, 9, timesOf(*l));
  EXPECT_EQ(none.rows, 0);
  // An empty range still lists its channels, each with a count of 0, so indexing them stays valid.
  EXPECT_EQ(none.channels[0].count, 0);
}

// Numbers beyond the double range are no readings; values near it give their mean all the same.
TEST(RangeStats, ValuesAtTheEdgesOfTheDoubleRange) {
  const auto l = loadBytes(
      "Date,Time,RPM,EGT,Fuel\r\n"
      "18/07/16,10:00:00,1e308,1e309,-1.5e308\r\n"
      "18/07/16,10:00:01,1e308,600,-1.5e308\r\n"
      "18/07/16,10:00:02,1e308,-1e999,-1.5e308\r\n");
  const analysis::RangeStats s = analysis::rangeStats(l->result.store, l->table, 0, 2, timesOf(*l));
  ASSERT_EQ(s.channels.size(), 3u);
  EXPECT_EQ(s.channels[0].count, 3);
  // The plain sum, 3e308, is beyond the largest double of about 1.8e308, so the mean cannot be
  // taken by adding first and dividing afterwards.
  EXPECT_EQ(s.channels[0].mean, 1e308);
  // 1e309 and -1e999 are left out like blanks, which leaves 600 as minimum, maximum, first and
  // mean.
  EXPECT_EQ(s.channels[1].count, 1);
  EXPECT_EQ(s.channels[1].minimum, 600);
  EXPECT_EQ(s.channels[1].maximum, 600);
  EXPECT_EQ(s.channels[1].first, 600);
  EXPECT_EQ(s.channels[1].mean, 600);
  EXPECT_EQ(s.channels[2].mean, -1.5e308);
  // JSON has no infinity, so an overflowing mean could not be read back as a number here.
  const QJsonObject json = QJsonDocument::fromJson(analysis::statsJson(l->result.store, l->table, "t", 0, 2)).object();
  const QJsonArray channels = json.value("channels").toArray();
  ASSERT_EQ(channels.size(), 3);
  EXPECT_EQ(channels[0].toObject().value("mean").toDouble(), 1e308);
}

TEST(RangeStats, BlocksMergeToTheSameFiguresAsOnePass) {
  // More rows than one block, values that make a naive merge of first/last or of the track fail.
  QByteArray bytes = "Date,Time,RPM,Longitude,Latitude\r\n";
  const int rows = 40000;
  // These are the reference figures, gathered in one pass over the same values that go into the
  // log.
  double sum = 0;
  qint64 count = 0;
  double last = 0, minV = 1e300, maxV = -1e300;
  analysis::TrackLength track;
  for (int r = 0; r < rows; ++r) {
    // Ten rows share each second, and the Date field is left empty.
    const int s = r / 10;
    bytes += "," + clockText(s);
    // Blanks fall on rows 3, 10, 17 and so on, so neither the first nor the last row is blank.
    if (r % 7 == 3)
      bytes += ",";
    else {
      // Values are quarters from -50 to 200, so two decimals write them exactly and the sum has no
      // rounding error.
      const double v = (r * 37 % 1001) * 0.25 - 50;
      bytes += "," + QByteArray::number(v, 'f', 2);
      sum += v;
      ++count;
      last = v;
      minV = std::min(minV, v);
      maxV = std::max(maxV, v);
    }
    // These rows have no fix and are not added to the reference track, so the distance must bridge
    // them, also where blocks meet.
    if (r % 5 == 0)
      bytes +=
          ",000\xBA"
          "00.0000E,00\xBA"
          "00.0000N\r\n";
    else {
      // A step of 1e-5 degrees is 0.0006 minutes, which the four decimals below hold exactly. The
      // last row reaches 23.9994 minutes, so the degree stays 41.
      const double lat = 41 + r * 1e-5;
      track.add(lat, 2.0);
      bytes +=
          ",002\xBA"
          "00.0000E,41\xBA" +
          QByteArray::number((lat - 41) * 60, 'f', 4) + "N\r\n";
    }
  }
  const auto l = loadBytes(bytes);
  ASSERT_EQ(l->result.rowCount, rows);
  const analysis::RangeStats s = analysis::rangeStats(l->result.store, l->table, 0, rows - 1, timesOf(*l));
  ASSERT_EQ(s.channels.size(), 1u);
  EXPECT_EQ(s.channels[0].count, count);
  EXPECT_EQ(s.channels[0].first, -50);
  EXPECT_EQ(s.channels[0].last, last);
  EXPECT_EQ(s.channels[0].minimum, minV);
  EXPECT_EQ(s.channels[0].maximum, maxV);
  // The mean is compared with a tolerance because merging blocks may round in another order than
  // one pass. Count, first, last and the extremes must match exactly.
  EXPECT_NEAR(s.channels[0].mean, sum / double(count), 1e-9 * std::abs(sum / double(count)));
  EXPECT_NEAR(s.distanceMetres, track.metres(), 1e-6 * track.metres());
  // Integer division, as in the loop: 39999 / 10 gives 3999 whole seconds.
  EXPECT_EQ(*s.durationSeconds, (rows - 1) / 10);
}

TEST(StatsJson, WritesTheFiguresSoTheyReadBackExactly) {
  const auto l = loadBytes(kLog);
  // The quotes in the name have to be escaped for the JSON to parse at all.
  const QByteArray json = analysis::statsJson(l->result.store, l->table, QStringLiteral("Vol \"1\""), 0, 3);
  ASSERT_TRUE(json.endsWith('\n'));
  QJsonParseError error;
  const QJsonObject o = QJsonDocument::fromJson(json, &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
  EXPECT_EQ(o["log"].toString(), "Vol \"1\"");
  EXPECT_EQ(o["first_row"].toInt(), 0);
  EXPECT_EQ(o["last_row"].toInt(), 3);
  EXPECT_EQ(o["rows"].toInt(), 4);
  EXPECT_EQ(o["duration_s"].toDouble(), 3);
  const QJsonArray channels = o["channels"].toArray();
  ASSERT_EQ(channels.size(), 3);
  EXPECT_EQ(channels[0]["name"].toString(), "RPM");
  // Rows 0 to 3 read 100, 0, 300 and 50.
  EXPECT_EQ(channels[0]["mean"].toDouble(), 450.0 / 4);
  EXPECT_EQ(channels[2]["max"].toDouble(), 123456789.25);
  EXPECT_TRUE(json.contains("\"first\": 1.5,"));

  const QJsonObject timeless =
      QJsonDocument::fromJson(analysis::statsJson(l->result.store, l->table, "x", 3, 4)).object();
  // The key must be there with a null value: a missing key reads as undefined, for which isNull is
  // false.
  EXPECT_TRUE(timeless["duration_s"].isNull());
  // A channel without values has its count only.
  const auto blank = loadBytes("Date,Time,RPM\r\n,10:00:00,\r\n");
  const QByteArray b = analysis::statsJson(blank->result.store, blank->table, "b", 0, 0);
  EXPECT_TRUE(b.contains("{\"name\": \"RPM\", \"count\": 0}")) << b.toStdString();
  // A log without coordinate columns has a distance of 0 rather than null.
  EXPECT_TRUE(b.contains("\"distance_m\": 0,"));
}

TEST(StatsJson, NumbersAreShortestAndExactWhateverTheLocale) {
  for (double v : {0.1, 1.0 / 3, -2.5e-7, 123456789.123456789, 1e300, 650.0, -0.0}) {
    const QByteArray text = analysis::jsonNumber(v);
    EXPECT_FALSE(text.contains(',')) << text.toStdString();
    double back = 0;
    // from_chars ignores the locale, so it reads the text back by the same rules on any machine.
    std::from_chars(text.constData(), text.constData() + text.size(), back);
    EXPECT_EQ(back, v) << text.toStdString();
  }
  EXPECT_EQ(analysis::jsonNumber(650), "650");
  EXPECT_EQ(analysis::jsonNumber(0.1), "0.1");
  // NaN has no JSON number, so it becomes null and the document stays valid.
  EXPECT_EQ(analysis::jsonNumber(std::nan("")), "null");
}

}  // namespace
