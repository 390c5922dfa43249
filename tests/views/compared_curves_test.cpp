// A second flight on the graph: its rows placed on the first's row axis, its curves reduced as the
// first's are and drawn dashed in the channels' colours; nothing of it without a comparison.
#include "renderer_fixtures.h"

#include "analysis/flight_alignment.h"
#include "analysis/row_time.h"
#include "logdata/column_table.h"
#include "views/compared_curves.h"
#include "views/graph_renderer.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <random>

namespace {

using render_fixtures::verticalSpan;

const QColor kBackground(0, 0, 64);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

QImage render(const views::GraphInputs& inputs, QSize size, views::GraphDetail detail = views::GraphDetail::Decimated) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  views::drawGraph(painter, QRectF(QPointF(0, 0), QSizeF(size)), inputs, detail);
  return image;
}

views::GraphChannel channel(const std::vector<float>& values, double minimum, double maximum, QColor colour) {
  return views::GraphChannel{QStringLiteral("C"), colour, minimum, maximum, logdata::ChannelSeries::fromFloats(values)};
}

views::GraphInputs oneChannel(const std::vector<float>& values, double minimum, double maximum, int rows) {
  views::GraphInputs inputs;
  inputs.channels = {channel(values, minimum, maximum, kRed)};
  inputs.range.rowCount = rows;
  inputs.background = kBackground;
  inputs.drawNeg = 0;
  return inputs;
}

std::shared_ptr<const views::ComparedCurves> compared(const std::vector<float>& values, std::vector<float> places) {
  auto curves = std::make_shared<views::ComparedCurves>();
  curves->values = {logdata::ChannelSeries::fromFloats(values)};
  curves->places = std::make_shared<const std::vector<float>>(std::move(places));
  return curves;
}

// Times of a log whose rows carry these stamps (seconds of the day), as the loader reads them.
analysis::FlightClock clockOf(const std::vector<int>& stamps) {
  QByteArray log = "Date,Time,RPM\r\n";
  for (int t : stamps)
    log += QStringLiteral("01/06/21,%1:%2:%3,1\r\n")
               .arg(t / 3600, 2, 10, QLatin1Char('0'))
               .arg(t / 60 % 60, 2, 10, QLatin1Char('0'))
               .arg(t % 60, 2, 10, QLatin1Char('0'))
               .toLatin1();
  logdata::ColumnTable table;
  const logdata::LogStore store = render_fixtures::loadStore(log, table);
  return analysis::FlightClock(analysis::rowTimesOf(store, table));
}

std::vector<int> stamps(int start, int rows, int perSecond) {
  std::vector<int> out;
  for (int r = 0; r < rows; ++r) out.push_back(start + r / perSecond);
  return out;
}

TEST(ComparedCurves, RowsOfTheSecondLandOnTheFirstsRowsThroughTheOffsetWhateverTheRates) {
  // First: one row a second from 10:00:00; second: two rows a second from 11:00:00.
  const analysis::FlightClock first = clockOf(stamps(36000, 10, 1));
  const analysis::FlightClock second = clockOf(stamps(39600, 20, 2));
  struct Case {
    double offset;
    int secondRow;
    float place;  // NaN: off the first's axis
  };
  for (const Case& c : {Case{3600, 0, 0.0f}, Case{3600, 1, 0.5f}, Case{3600, 7, 3.5f}, Case{3600, 18, 9.0f},
                        Case{3600, 19, NAN}, Case{3602, 3, NAN}, Case{3602, 4, 0.0f}, Case{3602, 19, 7.5f},
                        Case{3598.5, 0, 1.5f}, Case{3598.5, 14, 8.5f}, Case{3598.5, 16, NAN}}) {
    const auto places = views::placesOnFirstAxis(first, second, c.offset, 20);
    ASSERT_EQ(places->size(), 20u);
    const float got = (*places)[std::size_t(c.secondRow)];
    if (std::isnan(c.place))
      EXPECT_TRUE(std::isnan(got)) << c.offset << " row " << c.secondRow << " got " << got;
    else
      EXPECT_FLOAT_EQ(got, c.place) << c.offset << " row " << c.secondRow;
  }
  // Nothing lines up without an offset.
  const auto none = views::placesOnFirstAxis(first, second, NAN, 20);
  EXPECT_TRUE(std::all_of(none->begin(), none->end(), [](float p) { return std::isnan(p); }));
}

struct PlacedCase {
  const char* label;
  int firstRows;
  int secondRows;
  double rate;   // first rows per second row
  double start;  // place of the second's row 0
  QSize size;
  bool zoomed;
  int zoomStart, zoomEnd;
};

class ReducedComparedCurve : public ::testing::TestWithParam<PlacedCase> {};

// The reduced second curve covers, column by column, the pixels that drawing every sample covers:
// dense and sparse, zoomed, running off both edges, with rows that line up with nothing.
TEST_P(ReducedComparedCurve, CoversThePixelsOfEverySampleDrawn) {
  const PlacedCase& c = GetParam();
  std::mt19937 random(11);
  std::normal_distribution<float> step(0.0f, 1.0f);
  std::vector<float> values(std::size_t(c.secondRows));
  std::vector<float> places(std::size_t(c.secondRows));
  float v = 0;
  for (int i = 0; i < c.secondRows; ++i) {
    v += step(random);
    values[std::size_t(i)] = v;
    places[std::size_t(i)] = float(c.start + i * c.rate);
    if (i % 997 > 990) places[std::size_t(i)] = NAN;  // rows without a readable time
  }
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  views::GraphInputs inputs = oneChannel(std::vector<float>(std::size_t(c.firstRows), *lo), *lo, *hi, c.firstRows);
  inputs.channels[0].colour = kGreen;
  inputs.range = views::GraphRange{c.firstRows, c.zoomed, c.zoomStart, c.zoomEnd};
  inputs.compared = compared(values, places);
  const QImage reduced = render(inputs, c.size, views::GraphDetail::Decimated);
  const QImage full = render(inputs, c.size, views::GraphDetail::EverySegment);
  for (int x = 0; x < c.size.width(); ++x)
    ASSERT_EQ(verticalSpan(reduced, x, kGreen), verticalSpan(full, x, kGreen)) << "column " << x;
  EXPECT_EQ(reduced, full);
}

INSTANTIATE_TEST_SUITE_P(
    Graph, ReducedComparedCurve,
    ::testing::Values(PlacedCase{"TwiceTheRate", 20000, 40000, 0.5, 0, {640, 150}, false, 0, 0},
                      PlacedCase{"HalfTheRate", 40000, 20000, 2.0, 0, {640, 150}, false, 0, 0},
                      PlacedCase{"StartsLateEndsEarly", 30000, 10000, 1.0, 9000.5, {500, 120}, false, 0, 0},
                      PlacedCase{"RunsOffBothEdges", 10000, 40000, 0.5, -5000, {500, 120}, false, 0, 0},
                      PlacedCase{"ZoomedSparse", 40000, 80000, 0.5, 0, {500, 120}, true, 1000, 1100},
                      PlacedCase{"ZoomedDense", 40000, 80000, 0.5, 0, {500, 120}, true, 5000, 25000},
                      PlacedCase{"BigLogs", 500000, 1000000, 0.5, 0, {700, 120}, false, 0, 0}),
    [](const ::testing::TestParamInfo<PlacedCase>& info) { return std::string(info.param.label); });

TEST(ComparedCurves, TheSecondCurveIsDashedInTheChannelsColourOverTheFirst) {
  // The first flat at the bottom, the second flat at the top: the top row holds the second alone.
  const int rows = 200;
  views::GraphInputs inputs = oneChannel(std::vector<float>(rows, 0.0f), 0, 100, rows);
  const QImage alone = render(inputs, {201, 101});
  inputs.compared = compared(std::vector<float>(rows, 100.0f), [] {
    std::vector<float> p(rows);
    for (int i = 0; i < rows; ++i) p[std::size_t(i)] = float(i);
    return p;
  }());
  const QImage both = render(inputs, {201, 101});
  int lit = 0, gaps = 0;
  for (int x = 0; x < 201; ++x) {
    const bool on = both.pixel(x, 0) == kRed.rgb();
    lit += on;
    gaps += !on;
    // Dashes and gaps alternate along the line, every gap a few pixels long.
    if (x >= 10 && !on) EXPECT_TRUE(both.pixel(x - 1, 0) == kRed.rgb() || both.pixel(x - 5, 0) == kRed.rgb()) << x;
  }
  EXPECT_GT(lit, 100);
  EXPECT_GT(gaps, 60);
  for (int x = 0; x < 201; ++x) EXPECT_EQ(both.pixel(x, 100), alone.pixel(x, 100)) << "the first is drawn as before";

  // Stacked, each compared curve stays in its channel's strip.
  views::GraphInputs stacked = inputs;
  stacked.channels.push_back(channel(std::vector<float>(rows, 50.0f), 0, 100, kGreen));
  stacked.style.mode = session::GraphMode::Stacked;
  auto curves = std::make_shared<views::ComparedCurves>(*inputs.compared);
  curves->values.push_back(logdata::ChannelSeries::fromFloats(std::vector<float>(rows, 1000.0f)));
  stacked.compared = curves;
  const QImage strips = render(stacked, {201, 101});
  for (int x = 0; x < 201; ++x) {
    const auto red = verticalSpan(strips, x, kRed);
    if (red) EXPECT_LT(red->second, 51) << "red reaches the lower strip at column " << x;
  }
}

TEST(ComparedCurves, ASecondLogWithoutTheChannelDrawsNothingForIt) {
  logdata::ColumnTable table;
  const logdata::LogStore second = render_fixtures::loadStore("Date,Time,EGT\r\n01/06/21,10:00:00,500\r\n", table);
  std::vector<views::GraphChannel> channels{channel({1, 2}, 0, 10, kRed)};
  channels[0].name = QStringLiteral("RPM");
  const views::ComparedCurves curves = views::comparedCurves(channels, second, table, nullptr);
  ASSERT_EQ(curves.values.size(), 1u);
  EXPECT_TRUE(curves.values[0].empty());
  views::GraphInputs inputs = oneChannel({1, 2}, 0, 10, 2);
  const QImage alone = render(inputs, {101, 51});
  inputs.compared = std::make_shared<const views::ComparedCurves>(curves);
  EXPECT_EQ(render(inputs, {101, 51}), alone);
}

}  // namespace
