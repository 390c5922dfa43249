// The graph's drawing: channel scaling, zero-axis lines, zoom, and the reduced curve against every segment.
#include "renderer_fixtures.h"

#include "core/setting_names.h"
#include "core/settings.h"
#include "views/graph_renderer.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <random>

namespace {

using render_fixtures::verticalSpan;

// Pixels are compared for exact equality with these opaque colours. The background differs from
// the white that render() fills in first, so a pixel the renderer leaves unpainted can be told
// from one it cleared.
const QColor kBackground(0, 0, 64);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kCyan(0, 255, 255);

// 201 x 101 pixels: rows 0..N-1 map onto columns 0..200, heights 10000..0 onto pixel rows 0..100.
QImage render(const views::GraphInputs& inputs, QSize size = {201, 101},
              views::GraphDetail detail = views::GraphDetail::Decimated) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  views::drawGraph(painter, QRectF(QPointF(0, 0), QSizeF(size)), inputs, detail);
  return image;
}

views::GraphInputs inputsFor(std::vector<views::GraphChannel> channels, int rows) {
  views::GraphInputs inputs;
  inputs.channels = std::move(channels);
  inputs.range.rowCount = rows;
  inputs.background = kBackground;
  return inputs;
}

// The limits are passed apart from the values because the renderer scales by them: a constant 50
// can still be placed in a range of 50..100.
views::GraphChannel channel(const std::vector<float>& values, double minimum, double maximum, QColor colour = kRed) {
  return views::GraphChannel{QStringLiteral("C"), colour, minimum, maximum, logdata::ChannelSeries::fromFloats(values)};
}

struct LevelCase {
  const char* label;
  double minimum;
  double maximum;
  int graphicType;
  float value;
  int pixelRow;  // of 0..100
};

class ChannelLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ChannelLevel, ConstantChannelLiesOnItsLevel) {
  const LevelCase& c = GetParam();
  const std::vector<float> values(5, c.value);
  views::GraphInputs inputs = inputsFor({channel(values, c.minimum, c.maximum)}, 5);
  inputs.graphicType = c.graphicType;
  // A zero line shares its channel's colour. With -50..50 it would lie on row 50 and widen the
  // span of a curve expected on row 100 alone.
  inputs.drawNeg = 0;
  const QImage image = render(inputs);
  // The first and last columns and one between two samples: five rows on 201 columns put the
  // samples at 0, 50, 100, 150 and 200. Equal first and second rows also mean that the line is one
  // pixel thick.
  for (int x : {0, 77, 200}) {
    const auto span = verticalSpan(image, x, kRed);
    ASSERT_TRUE(span) << "column " << x;
    EXPECT_EQ(span->first, c.pixelRow) << "column " << x;
    EXPECT_EQ(span->second, c.pixelRow) << "column " << x;
  }
}

// The label becomes the end of the test's name, so it must be unique in the list and hold only
// characters googletest accepts there, with no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Graph, ChannelLevel,
    ::testing::Values(
        // "0 - Max": the range starts at 0, so 50 of 50..100 sits half way up.
        LevelCase{"ZeroMaxMiddle", 50, 100, 0, 50, 50}, LevelCase{"ZeroMaxTop", 50, 100, 0, 100, 0},
        // "Min - Max": the minimum is the bottom.
        LevelCase{"MinMaxBottom", 50, 100, 1, 50, 100}, LevelCase{"MinMaxTop", 50, 100, 1, 100, 0},
        // A negative minimum is the base in either type.
        LevelCase{"NegativeZeroMaxZero", -50, 50, 0, 0, 50}, LevelCase{"NegativeZeroMaxMin", -50, 50, 0, -50, 100},
        LevelCase{"NegativeMinMaxQuarter", -50, 150, 1, 0, 75},
        // A zero range counts as 1: a flat line on the bottom row, still visible.
        LevelCase{"ZeroRangeAtZero", 0, 0, 0, 0, 100}, LevelCase{"ZeroRangeMinMax", 7, 7, 1, 7, 100}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.label); });

TEST(Graph, ZeroMaxUsesUpperHalfForFiftyToHundredAndMinMaxTheFullHeight) {
  std::vector<float> values;
  // 201 values on 201 columns give each sample a column of its own, so both the peaks and the lows
  // reach the image.
  for (int i = 0; i <= 200; ++i) values.push_back(50.0f + float(i % 51));  // saw tooth 50..100
  for (int type : {0, 1}) {
    views::GraphInputs inputs = inputsFor({channel(values, 50, 100)}, int(values.size()));
    inputs.graphicType = type;
    const QImage image = render(inputs);
    // Both start outside the image, so a curve that is missing altogether fails the checks below
    // instead of passing by chance.
    int top = 101, bottom = -1;
    for (int x = 0; x < image.width(); ++x) {
      if (const auto span = verticalSpan(image, x, kRed)) {
        top = std::min(top, span->first);
        bottom = std::max(bottom, span->second);
      }
    }
    EXPECT_EQ(top, 0) << "type " << type;
    // The low of 50 is half of 0..100 in type 0, hence row 50, but the very bottom of 50..100 in
    // type 1, hence row 100.
    EXPECT_EQ(bottom, type == 0 ? 50 : 100) << "type " << type;
  }
}

TEST(Graph, ZeroAxisLineIsDottedAtTheZeroLevelOnlyWithDrawNegAndNegativeMinimum) {
  // The curve climbs from the bottom to the top within columns 0..50 and then stays on row 0,
  // which leaves row 50 free for the zero line.
  const std::vector<float> negative{-50, 50, 50, 50, 50};  // min -50, max 50: zero half way
  // A constant at its maximum lies on row 0. It is drawn after the red channel and covers the red
  // curve there, so its span is exactly that one row.
  const std::vector<float> positive{10, 10, 10, 10, 10};
  for (int drawNeg : {1, 0}) {
    views::GraphInputs inputs = inputsFor({channel(negative, -50, 50, kRed), channel(positive, 0, 10, kGreen)}, 5);
    inputs.drawNeg = drawNeg;
    const QImage image = render(inputs);
    int redOnZeroRow = 0;
    int gaps = 0;
    // Starts past column 50, clear of the rising segment that crosses row 50 near column 25. The
    // 141 columns left are split into red and gaps, and the limits of 30 leave the exact dot
    // pattern open.
    for (int x = 60; x < 201; ++x) {
      const bool red = image.pixel(x, 50) == kRed.rgb();
      redOnZeroRow += red;
      gaps += !red;
    }
    if (drawNeg > 0) {
      EXPECT_GT(redOnZeroRow, 30);
      EXPECT_GT(gaps, 30) << "the zero line is dotted, not solid";
    } else {
      EXPECT_EQ(redOnZeroRow, 0);
    }
    // The channel with a minimum of 0 never gets a zero line (it would lie on the bottom row).
    EXPECT_EQ(verticalSpan(image, 150, kGreen), (std::pair{0, 0}));
  }
}

TEST(Graph, RowZeroIsDataSoTwoRowsDrawOneSlopedSegment) {
  const std::vector<float> values{0, 100};
  const QImage image = render(inputsFor({channel(values, 0, 100)}, 2));
  EXPECT_EQ(image.pixel(0, 100), kRed.rgb());
  EXPECT_EQ(image.pixel(200, 0), kRed.rgb());
  // The line rises one row for every two columns, so half way across it is half way up. The
  // tolerance of one row allows for how the slope is rasterised.
  const auto middle = verticalSpan(image, 100, kRed);
  ASSERT_TRUE(middle);
  EXPECT_NEAR(middle->first, 50, 1);

  // One row has no segment: nothing but the background.
  const std::vector<float> single{5};
  const QImage lone = render(inputsFor({channel(single, 0, 10)}, 1));
  EXPECT_EQ(render_fixtures::countPixels(lone, kBackground), 201 * 101);
}

TEST(Graph, ZoomedRangeSpansTheTargetAndDrawsOnlyItsRows) {
  std::vector<float> ramp(1000);
  for (int i = 0; i < 1000; ++i) ramp[std::size_t(i)] = float(i);
  views::GraphInputs inputs = inputsFor({channel(ramp, 0, 999)}, 1000);
  // rowCount stays at the full 1000, since the zoom limits are row numbers in the whole log and
  // not in an extract.
  inputs.range.zoomed = true;
  inputs.range.zoomStart = 200;
  // The end is exclusive: the rows shown are 200..299, so 99 steps span the 200 pixels between the
  // first and last column. Column 100 is therefore row 200 + 49.5 = 249.5.
  inputs.range.zoomEnd = 300;
  const QRectF target(0, 0, 201, 101);
  EXPECT_DOUBLE_EQ(views::graphXForRow(target, inputs.range, 200), 0);
  EXPECT_DOUBLE_EQ(views::graphXForRow(target, inputs.range, 299), 200);
  EXPECT_DOUBLE_EQ(views::rowForGraphX(target, inputs.range, 100), 249.5);

  const QImage image = render(inputs);
  for (int x : {0, 50, 100, 150, 200}) {
    // The same mapping worked out independently of the renderer. Column 100 gives row 249.5 and y
    // = 100 * (1 - 249.5 / 999), about 75.02, so the span has to reach into rows 74..76.
    const double row = 200 + x / 200.0 * 99;
    const double y = 100 * (1 - row / 999);
    const auto span = verticalSpan(image, x, kRed);
    ASSERT_TRUE(span) << "column " << x;
    EXPECT_LE(span->first, int(y) + 1) << "column " << x;
    EXPECT_GE(span->second, int(y) - 1) << "column " << x;
  }
}

TEST(Graph, PixelsAreTheBackgroundOrAChannelColourWithoutAntialiasing) {
  std::vector<float> wave, saw;
  for (int i = 0; i < 3000; ++i) {
    wave.push_back(float(std::sin(i * 0.01) * 40));
    saw.push_back(float(i % 97));
  }
  const QImage image = render(inputsFor({channel(wave, -40, 40, kRed), channel(saw, 0, 96, kCyan)}, 3000));
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  // Comparing the whole set catches two faults at once: a blended edge would add a mixed colour,
  // and an unpainted pixel would add the white of the initial fill.
  EXPECT_EQ(colours, (QSet<QRgb>{kBackground.rgb(), kRed.rgb(), kCyan.rgb()}));
}

// Random walk with sudden spikes and flat stretches: the shapes that decimation can get wrong.
std::vector<float> roughSeries(int rows, unsigned seed) {
  // The seed makes a series repeatable within one standard library. The distributions may give
  // other numbers with another library, so tests should compare renderings of the same series
  // rather than expect fixed values.
  std::mt19937 random(seed);
  std::normal_distribution<float> step(0.0f, 1.0f);
  std::uniform_int_distribution<int> chance(0, 999);
  std::vector<float> values(static_cast<std::size_t>(rows));
  float v = 0;
  for (int i = 0; i < rows; ++i) {
    const int roll = chance(random);
    if (roll < 3) {
      // v itself is left alone, so the next row returns to the walk and the spike is exactly one
      // row wide. Roll 0 goes up, rolls 1 and 2 go down.
      values[std::size_t(i)] = v + (roll == 0 ? 400.0f : -400.0f);  // one-row spike
      continue;
    }
    // Rolls 991..999 add a large lasting jump, unlike the spikes above.
    if (roll > 990) v += step(random) * 60;
    // Rolls divisible by 4 skip the small step. Apart from the few that also jump, they repeat the
    // previous value and so make the flat stretches.
    if (roll % 4 != 0) v += step(random);
    values[std::size_t(i)] = v;
  }
  return values;
}

// One log size, image size and row range. The zoom limits follow GraphRange, with the end
// exclusive, and are 0 in the cases that show the whole log.
struct DecimationCase {
  const char* label;
  int rows;
  QSize size;
  bool zoomed;
  int zoomStart;
  int zoomEnd;
};

class ReducedCurve : public ::testing::TestWithParam<DecimationCase> {};

// Per pixel column, the reduced curves cover exactly the pixels that every segment drawn covers.
TEST_P(ReducedCurve, CoversThePixelsOfEverySegmentDrawn) {
  const DecimationCase& c = GetParam();
  const QColor colours[] = {kRed, kGreen, kCyan};
  std::vector<std::vector<float>> series;
  std::vector<views::GraphChannel> all;
  for (unsigned k = 0; k < 3; ++k) series.push_back(roughSeries(c.rows, 7 + k));
  for (unsigned k = 0; k < 3; ++k) {
    // The channel's limits are the extremes of its own data, spikes included, so no sample lies
    // outside its range.
    const auto [lo, hi] = std::minmax_element(series[k].begin(), series[k].end());
    all.push_back(channel(series[k], *lo, *hi, colours[k]));
    views::GraphInputs one = inputsFor({all.back()}, c.rows);
    one.range = views::GraphRange{c.rows, c.zoomed, c.zoomStart, c.zoomEnd};
    // A zero line in the curve's colour would stretch the spans in both images and could hide a
    // difference between the curves.
    one.drawNeg = 0;
    const QImage reduced = render(one, c.size, views::GraphDetail::Decimated);
    const QImage full = render(one, c.size, views::GraphDetail::EverySegment);
    for (int x = 0; x < c.size.width(); ++x) {
      // The spans are compared as optionals, so a column that is empty in one image and drawn in
      // the other fails too.
      ASSERT_EQ(verticalSpan(reduced, x, colours[k]), verticalSpan(full, x, colours[k]))
          << "channel " << k << " column " << x;
    }
  }
  // All channels together, later ones over earlier ones: the very same image.
  views::GraphInputs together = inputsFor(all, c.rows);
  together.range = views::GraphRange{c.rows, c.zoomed, c.zoomStart, c.zoomEnd};
  // The single-channel pass can't see which curve wins where they cross. Comparing whole images
  // also checks the drawing order and, with drawNeg left at its default, whatever else is painted.
  EXPECT_EQ(render(together, c.size, views::GraphDetail::Decimated),
            render(together, c.size, views::GraphDetail::EverySegment));
}

// The cases lie on both sides of one row per column: 40000 rows on 640 columns are about 62 per
// column and the dense zoom has 40, while 300 rows on 640 columns and the sparse zoom's 100 rows
// on 500 have fewer rows than columns.
INSTANTIATE_TEST_SUITE_P(Graph, ReducedCurve,
                         ::testing::Values(DecimationCase{"ManyRowsPerColumn", 40000, {640, 150}, false, 0, 0},
                                           DecimationCase{"WideImage", 30000, {1920, 200}, false, 0, 0},
                                           DecimationCase{"FewerRowsThanColumns", 300, {640, 150}, false, 0, 0},
                                           DecimationCase{"ZoomedDense", 40000, {500, 120}, true, 5000, 25000},
                                           DecimationCase{"ZoomedSparse", 40000, {500, 120}, true, 1000, 1100},
                                           // Enough samples for the channels to be reduced on several threads.
                                           DecimationCase{"BigLog", 800000, {700, 120}, false, 0, 0}),
                         [](const ::testing::TestParamInfo<DecimationCase>& info) {
                           return std::string(info.param.label);
                         });

TEST(Graph, OneRowSpikeStaysInTheColumnItsRowFallsInto) {
  // 10000 rows on 101 columns: about 100 rows per column; spikes at rows well inside a column's
  // right part, where rounding instead of flooring the position would move them to the next one.
  std::vector<float> values(10000, 0.0f);
  // For k = 3 this is row 379, which lies at 379 * 100 / 9999 = 3.79: flooring keeps it in column
  // 3, rounding would put it in column 4.
  for (int k : {3, 40, 77}) values[std::size_t((k + 0.8) * 9999 / 100)] = 100;
  views::GraphInputs inputs = inputsFor({channel(values, 0, 100)}, 10000);
  const QImage reduced = render(inputs, {101, 50}, views::GraphDetail::Decimated);
  const QImage full = render(inputs, {101, 50}, views::GraphDetail::EverySegment);
  std::vector<int> reducedTops, fullTops;
  for (int x = 0; x < 101; ++x) {
    // Only the spikes reach the top pixel row, as all other samples are 0 and lie on the bottom
    // one. The columns found here are thus the spikes' columns.
    if (reduced.pixel(x, 0) == kRed.rgb()) reducedTops.push_back(x);
    if (full.pixel(x, 0) == kRed.rgb()) fullTops.push_back(x);
  }
  // The full drawing is held to the known columns first. Comparing the two drawings alone would
  // pass if both were shifted alike.
  EXPECT_EQ(fullTops, (std::vector<int>{3, 40, 77}));
  EXPECT_EQ(reducedTops, fullTops);
}

TEST(Graph, ScaledPainterDrawsInDevicePixelsLikeABiggerTarget) {
  const std::vector<float> values = roughSeries(5000, 3);
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  const views::GraphInputs inputs = inputsFor({channel(values, *lo, *hi)}, 5000);

  // The reference is drawn unscaled at 402 x 202. The scaled drawings equal it only if the curve
  // is laid out over 402 device columns, not over the 201 logical ones of their target.
  const QImage direct = render(inputs, {402, 202});
  QImage scaled(402, 202, QImage::Format_RGB32);
  scaled.fill(Qt::white);
  {
    // The inner block ends the painter, so that painting is finished before the image is compared.
    QPainter painter(&scaled);
    painter.scale(2, 2);
    views::drawGraph(painter, QRectF(0, 0, 201, 101), inputs);
  }
  EXPECT_EQ(scaled, direct);

  QImage hiDpi(402, 202, QImage::Format_RGB32);
  // With a ratio of 2 the painter's logical area is 201 x 101 without any scale() call, so the
  // renderer has to take the device's ratio into account as well as the painter's transform.
  hiDpi.setDevicePixelRatio(2);
  hiDpi.fill(Qt::white);
  {
    QPainter painter(&hiDpi);
    views::drawGraph(painter, QRectF(0, 0, 201, 101), inputs);
  }
  hiDpi.setDevicePixelRatio(1);
  EXPECT_EQ(hiDpi, direct);
}

TEST(Graph, ChannelsAndLegendComeFromTheShownGraphableColumnsInOrder) {
  // Columns count from 0: Date, Time, RPM, EGT. EGT would otherwise qualify as a numeric column,
  // whereas Notes holds text and gets no channel whatever its setting.
  core::writeSetting(core::filterSettingName(3), QStringLiteral("0"));  // EGT hidden
  logdata::ColumnTable table;
  const logdata::LogStore store = render_fixtures::loadStore(
      "Date,Time,RPM,EGT,Notes,Fuel\r\n"
      "01/02/24,10:00:00,1000,500,a,80\r\n"
      "01/02/24,10:00:01,-5,510,b,79.5\r\n"
      "01/02/24,10:00:02,2000,520,c,79\r\n",
      table);
  const std::vector<views::GraphChannel> channels = views::graphChannels(store, table);
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels[0].name, QStringLiteral("RPM"));
  // The stored number keeps red in its lowest byte: 8421631 is 255 + 128 * 256 + 128 * 65536. Read
  // with blue lowest, the colour would come out as (128, 128, 255).
  EXPECT_EQ(channels[0].colour, QColor(255, 128, 128));  // 8421631
  EXPECT_EQ(channels[0].minimum, -5);
  EXPECT_EQ(channels[0].maximum, 2000);
  EXPECT_EQ(channels[0].values.values(), (std::vector<float>{1000, -5, 2000}));
  EXPECT_EQ(channels[1].name, QStringLiteral("Fuel"));
  EXPECT_EQ(channels[1].colour, QColor(0, 255, 255));  // 16776960
  EXPECT_EQ(channels[1].minimum, 79);
  EXPECT_EQ(channels[1].maximum, 80);

  // The legend is built from the column table alone, without the log's data, so its names, colours
  // and order have to match the channels built above.
  const std::vector<views::LegendEntry> legend = views::graphLegend(table);
  ASSERT_EQ(legend.size(), 2u);
  EXPECT_EQ(legend[0].name, QStringLiteral("RPM"));
  EXPECT_EQ(legend[1].name, QStringLiteral("Fuel"));
  EXPECT_EQ(legend[1].colour, QColor(0, 255, 255));
}

TEST(Graph, StackedNamesStayReadableOverACurveOfTheirOwnColour) {
  // A strip's name is written over the curves: a curve running through it must be veiled there,
  // as it is under the scale's labels, or a name in the curve's colour drowns in it.
  const auto stackedImage = [&](float value, const char* name) {
    views::GraphChannel c = channel(std::vector<float>(50, value), 0, 100);
    c.name = QLatin1String(name);
    views::GraphInputs inputs = inputsFor({c}, 50);
    inputs.graphicType = 1;
    inputs.style.mode = session::GraphMode::Stacked;
    return render(inputs, {301, 101});
  };
  const QImage clear = stackedImage(10, "Temperature");  // the curve far below the name
  // The same curve without a name: whatever differs between this image and the clear one belongs
  // to the name.
  const QImage unnamed = stackedImage(10, "");
  const QImage under = stackedImage(95, "Temperature");  // the curve through the name's line
  // The last column lies beyond the name, so the curve's row can be read there undisturbed.
  const auto curveRow = verticalSpan(under, 300, kRed);
  ASSERT_TRUE(curveRow);
  const int y = curveRow->first;
  ASSERT_GT(y, 0);
  ASSERT_LT(y, 12) << "the curve runs where the name is written";
  // The name's columns: where the name alone changes the strip's top (under its top grid line).
  int nameStart = -1, nameEnd = -1;
  // Finds the first and last column where the name changes a pixel in rows 1..13. One differing
  // pixel settles a column, hence the break.
  for (int x = 0; x < clear.width(); ++x)
    for (int row = 1; row < 14; ++row)
      if (clear.pixelColor(x, row) != unnamed.pixelColor(x, row)) {
        if (nameStart < 0) nameStart = x;
        nameEnd = x;
        break;
      }
  // Also stops the test if no difference was found, since both ends are then still -1 and the loop
  // below would prove nothing.
  ASSERT_GT(nameEnd - nameStart, 30) << "the name is written";
  for (int x = nameStart; x <= nameEnd; ++x)
    if (clear.pixelColor(x, y) == kBackground)
      EXPECT_NE(under.pixelColor(x, y), kRed) << "the bare curve shows through the name at column " << x;
}

}  // namespace
