#include "views/graph_axes.h"
#include "views/graph_zoom.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using session::TimeAxis;

TEST(GraphAxes, TimeStepsAreRoundWhateverTheScale) {
  struct Case {
    double secondsPerPixel;
    double step;
  };
  // 90 pixels a tick: the first round step that keeps them at least that far apart.
  const Case cases[] = {{0.001, 0.1}, {0.004, 0.5}, {0.01, 1}, {0.05, 5}, {0.1, 10}, {0.12, 15}, {0.3, 30},
                        {0.5, 60},    {1, 120},     {3, 300},  {10, 900}, {30, 3600}, {100, 10800}, {1000, 172800}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(views::roundTimeStep(c.secondsPerPixel, 90), c.step) << c.secondsPerPixel;
}

TEST(GraphAxes, TickTextsReadTheClockOrTheElapsedTime) {
  struct Case {
    double seconds;
    double step;
    TimeAxis axis;
    const char* text;
  };
  const Case cases[] = {
      {37800, 60, TimeAxis::Clock, "10:30"},           {37815, 15, TimeAxis::Clock, "10:30:15"},
      {37815.5, 0.5, TimeAxis::Clock, "10:30:15.5"},   {86400 * 3 + 60, 60, TimeAxis::Clock, "00:01"},
      {150, 30, TimeAxis::Elapsed, "2:30"},            {3750, 30, TimeAxis::Elapsed, "1:02:30"},
      {0, 10, TimeAxis::Elapsed, "0:00"},              {0.2, 0.1, TimeAxis::Elapsed, "0:00.2"},
  };
  for (const Case& c : cases) EXPECT_EQ(views::timeTickText(c.seconds, c.step, c.axis), c.text) << c.seconds;
}

TEST(GraphAxes, ValueTicksAreRoundAndWrittenWithTheChannelsDecimals) {
  auto texts = [](double low, double high, int most, int decimals) {
    QStringList out;
    for (const views::ValueTick& t : views::valueTicks(low, high, most, decimals)) out << t.text;
    return out.join(QLatin1Char(' '));
  };
  EXPECT_EQ(texts(5.5, 6.3, 4, 2), "5.60 5.80 6.00 6.20");
  EXPECT_EQ(texts(0, 100000, 5, 0), "0 20000 40000 60000 80000 100000");
  EXPECT_EQ(texts(-0.51, 1.3, 4, 2), "-0.50 0.00 0.50 1.00");
  // Never finer than the fields: a channel of whole numbers gets whole ticks.
  EXPECT_EQ(texts(14, 16, 10, 0), "14 15 16");
  EXPECT_EQ(texts(3, 3, 4, 1), "");
  EXPECT_EQ(views::valueText(5.9, 2), "5.90");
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
  for (const Case& c : cases) EXPECT_EQ(views::wheelZoomRange(c.shown, 1000, c.pointer, c.steps), c.zoom) << c.label;
}

TEST(GraphZoom, PanKeepsTheLengthInsideTheLog) {
  using session::RowSpan;
  EXPECT_EQ(views::pannedZoomRange(150, 349, 1000), (RowSpan{150, 350}));
  EXPECT_EQ(views::pannedZoomRange(-40, 159, 1000), (RowSpan{0, 200}));
  EXPECT_EQ(views::pannedZoomRange(900, 1099, 1000), (RowSpan{800, 1000}));
  EXPECT_EQ(views::pannedZoomRange(-10, 999, 1000), std::nullopt);
}

}  // namespace
