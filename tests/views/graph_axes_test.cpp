/*
 * Checks the numbers behind the graph's axes and zoom without opening a window: tick steps, tick
 * places and texts, and the row ranges that wheel and pan produce. Row times built by clockFrom go
 * with a width into timeTicks, and tickTexts joins the resulting texts into one string, so a
 * single comparison covers their count, order and wording. The tabled cases print their label or
 * input on failure. Zoom results are half-open row spans, empty where the whole log is shown.
 */
#include "views/graph_axes.h"
#include "views/graph_renderer.h"
#include "views/graph_zoom.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using session::TimeAxis;

// The wanted step is the first round one not below seconds per pixel times 90: 0.3 gives 27 s, so
// 30, and 0.12 gives 10.8 s, so 15. Exactly 900 s stays 900, while 90000 s is more than one day
// (86400) and goes to two.
TEST(GraphAxes, TimeStepsAreRoundWhateverTheScale) {
  struct Case {
    double secondsPerPixel;
    double step;
  };
  // 90 pixels a tick: the first round step that keeps them at least that far apart.
  const Case cases[] = {{0.001, 0.1}, {0.004, 0.5}, {0.01, 1}, {0.05, 5}, {0.1, 10},  {0.12, 15},   {0.3, 30},
                        {0.5, 60},    {1, 120},     {3, 300},  {10, 900}, {30, 3600}, {100, 10800}, {1000, 172800}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(views::roundTimeStep(c.secondsPerPixel, 90), c.step) << c.secondsPerPixel;
}

TEST(GraphAxes, TickTextsReadTheClockOrTheElapsedTime) {
  struct Case {
    double seconds;
    double step;
    TimeAxis axis;
    const char* text;
  };
  // The step sets how much is written: on the clock a 60-second step drops the seconds, 15 keeps
  // them and 0.5 adds tenths. Whole days fall away, so three days and 60 seconds read 00:01.
  // Elapsed time shows hours once there is one: 150 is 2:30, 3750 is 1:02:30.
  const Case cases[] = {
      {37800, 60, TimeAxis::Clock, "10:30"},
      {37815, 15, TimeAxis::Clock, "10:30:15"},
      {37815.5, 0.5, TimeAxis::Clock, "10:30:15.5"},
      {86400 * 3 + 60, 60, TimeAxis::Clock, "00:01"},
      {150, 30, TimeAxis::Elapsed, "2:30"},
      {3750, 30, TimeAxis::Elapsed, "1:02:30"},
      {0, 10, TimeAxis::Elapsed, "0:00"},
      {0.2, 0.1, TimeAxis::Elapsed, "0:00.2"},
  };
  for (const Case& c : cases) EXPECT_EQ(views::timeTickText(c.seconds, c.step, c.axis), c.text) << c.seconds;
}

// A log's clock from `start` on, a row every `every` seconds for `count` rows, then (when given)
// a second flight `pause` seconds later.
views::RowSeconds clockFrom(const QDateTime& start, double every, int count, bool dated = true, double pause = 0,
                            int moreRows = 0) {
  views::RowSeconds times;
  times.dated = dated;
  // Built from the date and the time of day themselves, so the machine's time zone and daylight
  // saving cannot shift the expected texts.
  const double origin =
      double(QDate(1970, 1, 1).daysTo(start.date())) * 86400 + start.time().msecsSinceStartOfDay() / 1000.0;
  for (int r = 0; r < count; ++r) times.seconds.push_back(origin + r * every);
  // The pause counts from the last row, so `count` must be at least 1. 180 rows ten seconds apart
  // from 22:00 end at 22:29:50, and a pause of 13 hours resumes at 11:29:50.
  const double resume = times.seconds.back() + pause;
  for (int r = 0; r < moreRows; ++r) times.seconds.push_back(resume + r * every);
  return times;
}

std::string tickTexts(const views::RowSeconds& times, double width, TimeAxis axis = TimeAxis::Clock) {
  QStringList out;
  // Not zoomed, so the whole log spans the width and the two zoom bounds stay at 0.
  const views::GraphRange range{int(times.seconds.size()), false, 0, 0};
  for (const views::TimeTick& t : views::timeTicks(times, range, width, axis)) out << t.text;
  return out.join(QLatin1Char(' ')).toStdString();
}

TEST(GraphAxes, TheFirstClockTickOfEachNewDayReadsItsDate) {
  const QDateTime evening(QDate(2026, 12, 19), QTime(22, 0));
  struct Case {
    const char* label;
    views::RowSeconds times;
    double width;
    TimeAxis axis;
    const char* texts;
  };
  // Row counts are one more than the gaps: 1441 rows at 10 s last four hours, which over 800
  // pixels is 18 seconds a pixel, so half-hour ticks lie about 100 pixels apart. The midnight tick
  // reads the date in place of 00:00, while the log's first day gets no date.
  const Case cases[] = {
      {"across midnight", clockFrom(evening, 10, 1441), 800, TimeAxis::Clock,
       "22:00 22:30 23:00 23:30 20/12/26 00:30 01:00 01:30 02:00"},
      {"three days at twelve hours a tick", clockFrom(QDateTime(QDate(2026, 12, 19), QTime(8, 0)), 10, 25921), 800,
       TimeAxis::Clock, "12:00 20/12/26 12:00 21/12/26 12:00 22/12/26"},
      // The next day's flight starts at 11:00: its first tick reads the date, the next ones the time.
      {"a flight the next day", clockFrom(evening, 10, 180, true, 13 * 3600, 360), 800, TimeAxis::Clock,
       "22:00 22:15 20/12/26 11:45 12:00 12:15"},
      {"into a new year", clockFrom(QDateTime(QDate(2026, 12, 31), QTime(23, 0)), 10, 721), 800, TimeAxis::Clock,
       "23:00 23:15 23:30 23:45 01/01/27 00:15 00:30 00:45 01:00"},
      // A clock without dates counts days from nothing: no date to show.
      {"without dates", clockFrom(evening, 10, 1441, false), 800, TimeAxis::Clock,
       "22:00 22:30 23:00 23:30 00:00 00:30 01:00 01:30 02:00"},
      {"elapsed time", clockFrom(evening, 10, 1441), 800, TimeAxis::Elapsed,
       "0:00 30:00 1:00:00 1:30:00 2:00:00 2:30:00 3:00:00 3:30:00 4:00:00"},
      {"within one day", clockFrom(QDateTime(QDate(2026, 12, 19), QTime(10, 0)), 10, 1441), 800, TimeAxis::Clock,
       "10:00 10:30 11:00 11:30 12:00 12:30 13:00 13:30 14:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(tickTexts(c.times, c.width, c.axis), c.texts) << c.label;

  // A date is no wider than a tick with seconds, and stays clear of its neighbours' texts.
  const QFontMetricsF metrics{QFont()};
  EXPECT_LE(metrics.horizontalAdvance(views::clockDateText(0)), metrics.horizontalAdvance(QStringLiteral("00:00:00")));
  // 8641 rows at 10 s run from 22:00 to 22:00 the next day, so one midnight lies inside and
  // 20/12/26 must appear at every width.
  const views::RowSeconds days = clockFrom(evening, 10, 8641);
  for (double width : {500.0, 800.0, 2000.0}) {
    const views::GraphRange range{int(days.seconds.size()), false, 0, 0};
    const std::vector<views::TimeTick> ticks = views::timeTicks(days, range, width, TimeAxis::Clock);
    ASSERT_GE(ticks.size(), 3u) << width;
    // The loop compares each tick with the one before and starts at the second, so the first is
    // looked at here.
    bool dated = ticks[0].text == "20/12/26";
    for (std::size_t k = 1; k < ticks.size(); ++k) {
      dated = dated || ticks[k].text == "20/12/26";
      const double gap = views::graphXForRow(QRectF(0, 0, width, 1), range, ticks[k].row) -
                         views::graphXForRow(QRectF(0, 0, width, 1), range, ticks[k - 1].row);
      // With texts centred on their ticks, half of each reaches into the gap, so half the sum of
      // both widths is the least distance without overlap.
      EXPECT_GE(gap, (metrics.horizontalAdvance(ticks[k].text) + metrics.horizontalAdvance(ticks[k - 1].text)) / 2)
          << ticks[k - 1].text.toStdString() << " " << ticks[k].text.toStdString() << " at " << width;
    }
    EXPECT_TRUE(dated) << width << ": " << tickTexts(days, width);
  }
}

TEST(GraphAxes, ValueTicksAreRoundAndWrittenWithTheChannelsDecimals) {
  auto texts = [](double low, double high, int most, int decimals) {
    QStringList out;
    for (const views::ValueTick& t : views::valueTicks(low, high, most, decimals)) out << t.text;
    return out.join(QLatin1Char(' '));
  };
  // Ticks fall on multiples of the step and not on the range's ends: 5.5 to 6.3 goes by 0.2 from
  // 5.60.
  EXPECT_EQ(texts(5.5, 6.3, 4, 2), "5.60 5.80 6.00 6.20");
  // Both ends are multiples of 20000, so five steps give six ticks.
  EXPECT_EQ(texts(0, 100000, 5, 0), "0 20000 40000 60000 80000 100000");
  EXPECT_EQ(texts(-0.51, 1.3, 4, 2), "-0.50 0.00 0.50 1.00");
  // Never finer than the fields: a channel of whole numbers gets whole ticks.
  EXPECT_EQ(texts(14, 16, 10, 0), "14 15 16");
  // A range without height gives no ticks.
  EXPECT_EQ(texts(3, 3, 4, 1), "");
  EXPECT_EQ(views::valueText(5.9, 2), "5.90");
  // The value rounds to zero at two decimals, and the text must not keep its minus sign.
  EXPECT_EQ(views::valueText(-0.001, 2), "0.00");
}

TEST(GraphZoom, WheelKeepsThePointersRowAndStaysInsideTheLog) {
  using session::RowSpan;
  struct Case {
    const char* label;
    RowSpan shown;
    double pointer;
    double steps;
    std::optional<RowSpan> zoom;
  };
  // One notch in multiplies the length by 0.8 and one out divides by it, while the pointer keeps
  // its share of the width. 1000 rows become 800, and a pointer at a quarter starts them at 250 -
  // 0.25 * 800 = 50.
  const Case cases[] = {
      {"in about the middle", {0, 1000}, 500, 1, RowSpan{100, 900}},
      {"in about the left edge", {0, 1000}, 0, 1, RowSpan{0, 800}},
      {"in about a quarter", {0, 1000}, 250, 1, RowSpan{50, 850}},
      {"two notches", {0, 1000}, 500, 2, RowSpan{180, 820}},
      {"out again", {100, 900}, 500, -1, std::nullopt},
      {"out inside", {400, 600}, 500, -1, RowSpan{375, 625}},
      {"out against the end", {800, 1000}, 900, -1, RowSpan{750, 1000}},
      {"in to the fewest rows", {495, 507}, 500, 3, RowSpan{496, 506}},
  };
  // The limits come after the scaling. 200 rows widened to 250 about row 900 would span 775 to
  // 1025 and are moved back to 750 to 1000; three notches would cut 12 rows to about 6, so the
  // length is held at 10.
  for (const Case& c : cases) EXPECT_EQ(views::wheelZoomRange(c.shown, 1000, c.pointer, c.steps), c.zoom) << c.label;
}

TEST(GraphZoom, PanKeepsTheLengthInsideTheLog) {
  using session::RowSpan;
  // The arguments are the first and last row, both included, while the result ends one past the
  // last: 150 to 349 are 200 rows, so the span is 150 to 350.
  EXPECT_EQ(views::pannedZoomRange(150, 349, 1000), (RowSpan{150, 350}));
  // A span pushed past an edge is moved back whole, not cut, so it keeps its 200 rows.
  EXPECT_EQ(views::pannedZoomRange(-40, 159, 1000), (RowSpan{0, 200}));
  EXPECT_EQ(views::pannedZoomRange(900, 1099, 1000), (RowSpan{800, 1000}));
  // -10 to 999 are 1010 rows, more than the log has, so no zoom is left.
  EXPECT_EQ(views::pannedZoomRange(-10, 999, 1000), std::nullopt);
}

}  // namespace
