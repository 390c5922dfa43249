/*
 * Checks how two flight logs are laid over each other in time and compared. An alignment way
 * yields one offset in seconds, the second clock minus the first; that offset turns a row range of
 * the first log into one of the second, and both ranges go into the statistics and their JSON. The
 * tests follow this path: first the ranges for given offsets, then the offsets of each way, then a
 * whole comparison, whose range depends on the engine start offset found just before it. Expected
 * figures are worked out by hand from small logs built in memory.
 */
#include "analysis/flight_comparison.h"
#include "analysis/stats_json.h"
#include "support/flight_fixture.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using flighttest::flightOf;
using flighttest::timesOnly;

TEST(FlightComparison, TheSecondRangeIsTheRowsLinedUpWithTheFirstRangesEnds) {
  // Rows 1 to 5 lie at 0, 0.5, 1, 1.5 and 2 s, since rows sharing a stamp are spread over its
  // second; rows 0 and 6 have no time.
  const auto first = timesOnly({"bad", "10:00:00", "10:00:00", "10:00:01", "10:00:01", "10:00:02", "bad"});
  const auto second = timesOnly({"12:00:00", "12:00:01", "12:00:02", "12:00:03", "12:00:04"});
  const double twoHoursLater = 7200;
  // `ranges` holds the first log's from and to, then the second's; nullopt means that no pair of
  // ranges may come back.
  struct Case {
    const char* what;
    int from, to;
    double offset;
    std::optional<std::array<int, 4>> ranges;
  };
  // Example for the range 1..5 at two hours plus 3 s: its ends fall 3 s and 5 s into the second
  // log, which stops at 4 s, so the rows are 3 and 4. An overlap is enough for a result, but at
  // plus 4.5 s even the start lies past the last row and there is none. Untimed ends stay in the
  // first range; only the lookup moves inward to a timed row.
  const Case cases[] = {
      {"the whole first log", 0, 6, twoHoursLater, std::array{0, 6, 0, 2}},
      {"kept inside the first log", -5, 99, twoHoursLater, std::array{0, 6, 0, 2}},
      {"untimed ends take the nearest timed rows inside", 0, 3, twoHoursLater + 2, std::array{0, 3, 2, 3}},
      {"one row", 4, 4, twoHoursLater + 1.6, std::array{4, 4, 3, 3}},
      {"a tie takes the earlier row", 4, 4, twoHoursLater + 1, std::array{4, 4, 2, 2}},
      {"the second flight ends sooner", 1, 5, twoHoursLater + 3, std::array{1, 5, 3, 4}},
      {"the second flight starts later", 1, 5, twoHoursLater - 1.5, std::array{1, 5, 0, 0}},
      {"wholly after the second flight", 1, 5, twoHoursLater + 4.5, std::nullopt},
      {"wholly before the second flight", 1, 5, twoHoursLater - 2.5, std::nullopt},
      {"no timed row in the range", 6, 6, twoHoursLater, std::nullopt},
      {"an empty range", 3, 2, twoHoursLater, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<analysis::AlignedRanges> r =
        analysis::alignedRanges(first->clock, c.from, c.to, second->clock, c.offset);
    // Must be fatal: the lines below read both optionals after testing just one of them.
    ASSERT_EQ(r.has_value(), c.ranges.has_value()) << c.what;
    if (!r) continue;
    EXPECT_EQ((std::array{r->firstFrom, r->firstTo, r->secondFrom, r->secondTo}), *c.ranges) << c.what;
    EXPECT_EQ(r->offsetSeconds, c.offset) << c.what;
  }
  EXPECT_FALSE(analysis::alignedRanges(first->clock, 0, 6, timesOnly({"bad"})->clock, 0));

  // A second clock set back a few seconds at midnight: the range's start lines up with a later
  // row than its end, and the second range still runs in row order.
  const auto back = timesOnly({"19/07/16,00:00:02", "18/07/16,23:59:59"});
  // Row 1 of each log is paired, so the first log's row 5, 2 s later, falls on 00:00:01. That is 1
  // s from row 0 and 2 s from row 1, hence row 0.
  const std::optional<double> offset = analysis::offsetBetween(first->clock, 1, back->clock, 1);
  ASSERT_TRUE(offset);
  EXPECT_EQ(analysis::alignedRow(first->clock, 5, back->clock, *offset), 0);
  const auto r = analysis::alignedRanges(first->clock, 1, 5, back->clock, *offset);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->secondFrom, 0);
  EXPECT_EQ(r->secondTo, 1);
}

TEST(FlightComparison, AlignmentRowsOfEachWay) {
  const auto first = flightOf(
      "Date,Time,RPM\r\n18/07/16,bad,0\r\n18/07/16,10:00:00,0\r\n18/07/16,10:00:01,25000\r\n18/07/"
      "16,10:00:02,50000\r\n");
  const auto second =
      flightOf("Date,Time,RPM\r\n18/07/16,11:00:00,0\r\n18/07/16,11:00:05,0\r\n18/07/16,11:00:09,30000\r\n");
  struct Case {
    analysis::AlignBy by;
    int firstPicked, secondPicked;
    std::optional<double> offset;
  };
  // FirstRow and EngineStart ignore the picked rows: the first case pairs 10:00:00 in row 1, the
  // first timed row, with 11:00:00 and gives 3600, where the picks 3 and 0 would give 3598.
  // EngineStart at 20000 pairs 10:00:01 with 11:00:09. A picked row without a time, or beyond the
  // log's end, gives no offset.
  for (const Case& c :
       {Case{analysis::AlignBy::FirstRow, 3, 0, 3600}, Case{analysis::AlignBy::EngineStart, 0, 0, 3608},
        Case{analysis::AlignBy::PickedRows, 3, 1, 3603}, Case{analysis::AlignBy::PickedRows, 0, 1, std::nullopt},
        Case{analysis::AlignBy::PickedRows, 1, 7, std::nullopt}})
    EXPECT_EQ(analysis::alignmentOffset(c.by, first->view(), second->view(), c.firstPicked, c.secondPicked, 20000),
              c.offset)
        << int(c.by) << " " << c.firstPicked;
  // At 40000 just the first log reaches the threshold, and one side alone yields no offset.
  EXPECT_EQ(analysis::alignmentOffset(analysis::AlignBy::EngineStart, first->view(), second->view(), 0, 0, 40000),
            std::nullopt);
  EXPECT_EQ(analysis::alignmentRow(analysis::AlignBy::EngineStart, first->view(), 0, 40000), 3);
  EXPECT_EQ(analysis::alignmentRow(analysis::AlignBy::EngineStart, second->view(), 0, 40000), -1);
}

// Two flights with channels in another order, one only in each, one without values in the
// second, and a name given twice.
const QByteArray kFirst =
    "Date,Time,RPM,EGT,Fuel,Pump,EGT,Longitude,Latitude\r\n"
    "18/07/16,10:00:00,1000,300,5200,0.5,1,002\xBA"
    "00.0000E,41\xBA"
    "00.0000N\r\n"
    "18/07/16,10:00:01,41000,650.5,5100,1.25,2,002\xBA"
    "00.0000E,41\xBA"
    "00.5000N\r\n"
    "18/07/16,10:00:02,38000,640,5000,1.5,3,002\xBA"
    "00.0000E,41\xBA"
    "01.0000N\r\n";
// The literals break after each \xBA because a hex escape takes in all hex digits that follow,
// here the zeros of the minutes.
const QByteArray kSecond =
    "Date,Time,EGT,RPM,Fuel,Throttle,EGT,Longitude,Latitude\r\n"
    "18/07/16,09:00:00,20,0,4000,0,7,002\xBA"
    "00.0000E,41\xBA"
    "00.0000N\r\n"
    "18/07/16,09:00:10,310,1200,,0,8,002\xBA"
    "00.0000E,41\xBA"
    "00.0000N\r\n"
    "18/07/16,09:00:11,660.25,42000,,50,9,002\xBA"
    "00.0000E,41\xBA"
    "02.0000N\r\n"
    "18/07/16,bad,700,43000,,60,10,002\xBA"
    "00.0000E,41\xBA"
    "02.0000N\r\n"
    "18/07/16,09:00:12,630,37000,,70,11,002\xBA"
    "00.0000E,41\xBA"
    "02.0000N\r\n";

// A parse error is reported without stopping the test; the caller then goes on with an empty
// object.
QJsonObject objectOf(const QByteArray& json) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
  return doc.object();
}

TEST(FlightComparison, EachSideIsItsOwnStatisticsAndTheDifferenceIsSecondMinusFirst) {
  const auto first = flightOf(kFirst);
  const auto second = flightOf(kSecond);
  const std::optional<double> offset =
      analysis::alignmentOffset(analysis::AlignBy::EngineStart, first->view(), second->view(), 0, 0, 20000);
  // The engine starts at 10:00:01 in row 1 of the first log and at 09:00:11 in row 2 of the
  // second. Rows 0..2 therefore map to 09:00:10 through 09:00:12, rows 1..4, with the untimed row
  // 3 inside.
  ASSERT_EQ(offset, -3590);
  const auto ranges = analysis::alignedRanges(first->clock, 0, 2, second->clock, *offset);
  ASSERT_TRUE(ranges);
  EXPECT_EQ(ranges->secondFrom, 1);
  EXPECT_EQ(ranges->secondTo, 4);
  const analysis::ComparisonStats stats = analysis::compareFlights(first->view(), second->view(), *ranges);

  const QByteArray json = analysis::comparisonJson(stats, QStringLiteral("Today"), QStringLiteral("Last \"week\""));
  EXPECT_TRUE(json.endsWith("}\n"));
  EXPECT_EQ(json.count('\n'), 1);
  // Each side is, byte for byte, what the statistics of that log over its range print.
  const QByteArray firstJson = analysis::statsJson(first->load.store, first->table, QStringLiteral("Today"), 0, 2);
  const QByteArray secondJson =
      analysis::statsJson(second->load.store, second->table, QStringLiteral("Last \"week\""), 1, 4);
  EXPECT_TRUE(json.startsWith("{\"first\": " + firstJson.chopped(1) + ", \"second\": " + secondJson.chopped(1) + ", "))
      << json.toStdString();

  const QJsonObject all = objectOf(json);
  EXPECT_EQ(all.value("offset_s").toDouble(), -3590);
  const QJsonObject a = all.value("first").toObject(), b = all.value("second").toObject();
  const QJsonObject d = all.value("difference").toObject();
  for (const char* key : {"rows", "duration_s", "distance_m"})
    EXPECT_EQ(d.value(key).toDouble(), b.value(key).toDouble() - a.value(key).toDouble()) << key;
  EXPECT_EQ(d.value("rows").toInt(), 1);

  // Channels of both by name, the first's order; the second EGT with the second EGT.
  auto channel = [](const QJsonObject& side, const QString& name, int rank) {
    // `rank` drops only on a matching name, so rank 1 passes over the first EGT and returns the
    // second.
    for (const QJsonValue& v : side.value("channels").toArray())
      if (v.toObject().value("name").toString() == name && rank-- == 0) return v.toObject();
    return QJsonObject();
  };
  QStringList names;
  for (const QJsonValue& v : d.value("channels").toArray()) names << v.toObject().value("name").toString();
  // Pump and Throttle are missing, as each exists in one log only.
  EXPECT_EQ(names, (QStringList{"RPM", "EGT", "Fuel", "EGT"}));
  const QJsonArray differences = d.value("channels").toArray();
  for (int k = 0; k < int(differences.size()); ++k) {
    const QJsonObject dc = differences[k].toObject();
    const int rank = k == 3 ? 1 : 0;
    const QJsonObject ac = channel(a, names[k], rank), bc = channel(b, names[k], rank);
    ASSERT_FALSE(ac.isEmpty() || bc.isEmpty()) << names[k].toStdString();
    EXPECT_EQ(dc.value("count").toInt(), bc.value("count").toInt() - ac.value("count").toInt());
    for (const char* key : {"min", "max", "mean", "first", "last"}) {
      if (names[k] == QLatin1String("Fuel")) {
        // No fuel reading in the second range: a count but no figures.
        EXPECT_FALSE(dc.contains(key)) << key;
        continue;
      }
      EXPECT_EQ(dc.value(key).toDouble(), bc.value(key).toDouble() - ac.value(key).toDouble())
          << names[k].toStdString() << " " << key;
    }
  }
  // The 43000 comes from the row without a readable time: it still counts towards the channel
  // figures.
  EXPECT_EQ(differences[0].toObject().value("max").toDouble(), 43000 - 41000);
  EXPECT_EQ(differences[1].toObject().value("last").toDouble(), 630 - 640);
  EXPECT_EQ(differences[3].toObject().value("first").toDouble(), 8 - 1);
  // The second log's one fuel value, 4000, sits in row 0, before the range, so the counts are 0
  // and 3.
  EXPECT_EQ(differences[2].toObject().value("count").toInt(), -3);

  // Without a time at one end of a range no duration, nor its difference.
  const auto untimedEnd = analysis::compareFlights(first->view(), second->view(), {0, 2, 1, 3, *offset});
  // The second range now ends on row 3, whose time is unreadable.
  EXPECT_FALSE(untimedEnd.durationSeconds);
  // The key has to be there with an explicit null: isNull() is false for a key that is absent,
  // unlike the Fuel figures above, which are left out altogether.
  EXPECT_TRUE(objectOf(analysis::comparisonJson(untimedEnd, "a", "b"))
                  .value("difference")
                  .toObject()
                  .value("duration_s")
                  .isNull());
}

}  // namespace
