// The map's frame (margins, aspect, true shape), track drawing over gaps and ranges, and the markers.
#include "renderer_fixtures.h"

#include "views/map_renderer.h"
#include "views/pixel_canvas.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace {

using render_fixtures::Fix;

const QColor kTrack(0, 255, 0);
const QColor kBackground(0, 0, 0);

logdata::TrackBounds boundsOf(double minLon, double maxLon, double minLat, double maxLat) {
  return logdata::TrackBounds{minLon, maxLon, minLat, maxLat, true};
}

TEST(MapScale, TwoByOneDegreesNearTheEquatorFillTheWholeTwoToOnePanel) {
  // At 0.6 degrees north a degree of longitude is as long as one of latitude (to 5e-5), so the
  // track with its 5 % margins fills both directions.
  const auto scale = views::computeMapScale(boundsOf(1.0, 3.0, 0.1, 1.1), QSizeF(2000, 1000));
  ASSERT_TRUE(scale);
  const QRectF target(0, 0, 2000, 1000);
  const QPointF topLeft = views::mapToPixel(*scale, target, {1.0, 1.1});
  const QPointF bottomRight = views::mapToPixel(*scale, target, {3.0, 0.1});
  // Left and bottom margins are 5 % of the span; right and top 5 % of the widened span.
  EXPECT_NEAR(topLeft.x(), 2000 * 0.1 / 2.205, 0.5);
  EXPECT_NEAR(topLeft.y(), 1000 * 0.0525 / 1.1025, 0.5);
  EXPECT_NEAR(bottomRight.x(), 2000 * 2.1 / 2.205, 0.5);
  EXPECT_NEAR(bottomRight.y(), 1000 * 1.0525 / 1.1025, 0.5);
}

TEST(MapScale, TwoByOneDegreesAtSixtyNorthAreASquareOnTheGround) {
  // cos 60 = 0.5: two degrees of longitude are as long as one of latitude, so the track is
  // square on screen: latitude decides, it fills the height and half of the 2:1 width.
  const auto scale = views::computeMapScale(boundsOf(1.0, 3.0, 59.5, 60.5), QSizeF(2000, 1000));
  ASSERT_TRUE(scale);
  EXPECT_NEAR(scale->lonFactor, 0.5, 1e-12);
  EXPECT_NEAR(scale->height, 1.1025, 1e-12);
  EXPECT_NEAR(scale->width, 2.205, 1e-12);
  const QRectF target(0, 0, 2000, 1000);
  const QPointF topLeft = views::mapToPixel(*scale, target, {1.0, 60.5});
  const QPointF bottomRight = views::mapToPixel(*scale, target, {3.0, 59.5});
  EXPECT_NEAR(bottomRight.y() - topLeft.y(), 1000 * 1.0 / 1.1025, 0.5);
  EXPECT_NEAR(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y(), 0.5);
  EXPECT_NEAR(topLeft.x(), 2000 * 0.05 / 2.205, 0.5);  // anchored at the left, room on the right
}

TEST(MapScale, PixelsMapBackToThePositionsTheyShow) {
  const auto scale = views::computeMapScale(boundsOf(-3.71, -3.65, 40.40, 40.45), QSizeF(900, 500));
  ASSERT_TRUE(scale);
  const QRectF target(10, 20, 900, 500);
  for (const views::GeoPoint p : {views::GeoPoint{-3.70, 40.41}, views::GeoPoint{-3.66, 40.449}}) {
    const views::GeoPoint back = views::pixelToMap(*scale, target, views::mapToPixel(*scale, target, p));
    EXPECT_NEAR(back.lon, p.lon, 1e-12);
    EXPECT_NEAR(back.lat, p.lat, 1e-12);
  }
  // West is left and north is up also in the western hemisphere.
  EXPECT_LT(views::mapToPixel(*scale, target, {-3.70, 40.42}).x(),
            views::mapToPixel(*scale, target, {-3.66, 40.42}).x());
  EXPECT_LT(views::mapToPixel(*scale, target, {-3.70, 40.44}).y(),
            views::mapToPixel(*scale, target, {-3.70, 40.41}).y());
}

struct OnePointCase {
  const char* label;
  double lon;
  double lat;
};

class OnePointTrack : public ::testing::TestWithParam<OnePointCase> {};

TEST_P(OnePointTrack, GetsSpansOfOnePointOneTimesItsCoordinates) {
  const OnePointCase& c = GetParam();
  const auto scale = views::computeMapScale(boundsOf(c.lon, c.lon, c.lat, c.lat), QSizeF(300, 200));
  ASSERT_TRUE(scale);
  const double factor = std::cos(c.lat * std::numbers::pi / 180);
  EXPECT_NEAR(scale->width, 1.1 * std::abs(c.lon) * factor, 1e-12);
  EXPECT_NEAR(scale->height, 1.1 * std::abs(c.lat), 1e-12);
  // The point is the frame's top-left corner.
  const QPointF p = views::mapToPixel(*scale, QRectF(0, 0, 300, 200), {c.lon, c.lat});
  EXPECT_NEAR(p.x(), 0, 1e-9);
  EXPECT_NEAR(p.y(), 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Map, OnePointTrack,
                         ::testing::Values(OnePointCase{"NorthEast", 1.8625, 41.6175},
                                           OnePointCase{"SouthWest", -58.38, -34.6}),
                         [](const ::testing::TestParamInfo<OnePointCase>& info) {
                           return std::string(info.param.label);
                         });

TEST(MapScale, IsNotSetWithoutAFixOrWithAnEdgeExactlyOnZero) {
  logdata::TrackBounds none;
  EXPECT_FALSE(views::computeMapScale(none, QSizeF(300, 200)));
  EXPECT_FALSE(views::computeMapScale(boundsOf(1, 2, 40, 41), QSizeF(300, 0)));
  // Longitudes 1..21 on the equator: the widened left edge is exactly 0.
  EXPECT_FALSE(views::computeMapScale(boundsOf(1, 21, -1, 1), QSizeF(300, 200)));
}

TEST(MapMarkers, LogWithoutLongitudesHasNoScaleAndNoMarkers) {
  logdata::ColumnTable table;
  const logdata::LogStore store =
      render_fixtures::loadStore(render_fixtures::trackLog({{0, 41.5}, {0, 41.6}, {0, 41.7}}), table);
  EXPECT_EQ(store.firstLon(), QStringLiteral("0"));
  EXPECT_FALSE(views::computeMapScale(store.bounds(), QSizeF(300, 200)));
  const views::MapMarkers markers = views::mapMarkers(store, 0, store.rowCount() - 1);
  EXPECT_FALSE(markers.start);
  EXPECT_FALSE(markers.end);
  EXPECT_FALSE(views::currentPoint(store, 1));
}

void expectNear(const std::optional<views::GeoPoint>& actual, const Fix& expected, const char* what) {
  ASSERT_TRUE(actual) << what;
  EXPECT_NEAR(actual->lon, expected.lon, 1e-6) << what;
  EXPECT_NEAR(actual->lat, expected.lat, 1e-6) << what;
}

TEST(MapMarkers, StartAndEndAreTheFirstAndLastFixOfTheRange) {
  const std::vector<Fix> fixes{{0, 0},       {2.0, 41.5}, {2.1, 41.55}, {0, 41.6},    {2.2, 41.6},
                               {2.3, 41.65}, {2.4, 0},    {2.5, 41.7},  {2.6, 41.75}, {0, 0}};
  logdata::ColumnTable table;
  const logdata::LogStore store = render_fixtures::loadStore(render_fixtures::trackLog(fixes), table);
  ASSERT_EQ(store.rowCount(), 10);

  // Whole log: the last row has no fix, so the end marker goes on row 8, not to the origin.
  const views::MapMarkers whole = views::mapMarkers(store, 0, 9);
  expectNear(whole.start, fixes[1], "start");
  expectNear(whole.end, fixes[8], "end");

  // Window 3..6: rows 3 and 6 lack a coordinate; the markers sit on rows 4 and 5.
  const views::MapMarkers window = views::mapMarkers(store, 3, 6);
  expectNear(window.start, fixes[4], "window start");
  expectNear(window.end, fixes[5], "window end");

  expectNear(views::currentPoint(store, 2), fixes[2], "current");
  EXPECT_FALSE(views::currentPoint(store, 6));
  EXPECT_FALSE(views::currentPoint(store, 10));
}

QImage renderTrack(const logdata::LogStore& store, const views::MapScale& scale, int from, int to,
                   QSize size = {200, 200}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(kBackground);
  QPainter painter(&image);
  views::drawMapTrack(painter, QRectF(QPointF(0, 0), QSizeF(size)), scale, store, from, to, kTrack);
  return image;
}

TEST(MapTrack, RowsWithoutAFixDoNotBreakTheLineAndARangeDrawsOnlyItsSegments) {
  // A square walked corner by corner, with fixless rows between the corners.
  const std::vector<Fix> fixes{{2.0, 41.0}, {0, 0}, {2.1, 41.0}, {2.1, 0}, {2.1, 41.1}, {0, 41.1}, {2.0, 41.1}};
  logdata::ColumnTable table;
  const logdata::LogStore store = render_fixtures::loadStore(render_fixtures::trackLog(fixes), table);
  const auto scale = views::computeMapScale(store.bounds(), QSizeF(200, 200));
  ASSERT_TRUE(scale);
  const QRectF target(0, 0, 200, 200);
  auto lit = [&](const QImage& image, views::GeoPoint a, views::GeoPoint b) {
    const QPointF pa = views::mapToPixel(*scale, target, a);
    const QPointF pb = views::mapToPixel(*scale, target, b);
    const QPointF mid = (pa + pb) / 2;
    return image.pixel(int(mid.x()), int(mid.y())) == kTrack.rgb();
  };
  const QImage whole = renderTrack(store, *scale, 0, 6);
  EXPECT_TRUE(lit(whole, {2.0, 41.0}, {2.1, 41.0}));
  EXPECT_TRUE(lit(whole, {2.1, 41.0}, {2.1, 41.1}));
  EXPECT_TRUE(lit(whole, {2.1, 41.1}, {2.0, 41.1}));
  EXPECT_FALSE(lit(whole, {2.0, 41.1}, {2.0, 41.0})) << "the track is not closed";

  const QImage window = renderTrack(store, *scale, 2, 4);
  EXPECT_FALSE(lit(window, {2.0, 41.0}, {2.1, 41.0}));
  EXPECT_TRUE(lit(window, {2.1, 41.0}, {2.1, 41.1}));
  EXPECT_FALSE(lit(window, {2.1, 41.1}, {2.0, 41.1}));
}

TEST(MapTrack, PassingOverFixesInTheLastPixelAndDrawingInPartsChangeNoPixel) {
  // A spiral that never crosses itself (rings 6 pixels apart, fixes 3 pixels apart), each fix
  // followed by four inside its pixel, with fixless rows: a segment left out shows. It has
  // enough rows to be drawn in parts side by side.
  const double degreesPerPixel = 1e-5;
  const double cosLat = std::cos(41.61 * std::numbers::pi / 180);
  std::vector<Fix> fixes;
  double angle = 0;
  Fix moved;
  for (int i = 0; i < 140000; ++i) {
    if (i % 5 == 0) {
      const double radius = 6.0 + 6.0 * angle / (2 * std::numbers::pi);  // pixels
      moved = {1.86 + radius * std::cos(angle) * degreesPerPixel / cosLat,
               41.61 + radius * std::sin(angle) * degreesPerPixel};
      angle += 3.0 / radius;
    }
    if (i % 37 == 5) {
      fixes.push_back({0, moved.lat});
    } else {
      // The four rows after a move stay in its pixel.
      fixes.push_back({moved.lon + 0.01 * (i % 5) * degreesPerPixel, moved.lat});
    }
  }
  logdata::ColumnTable table;
  const logdata::LogStore store = render_fixtures::loadStore(render_fixtures::trackLog(fixes), table);
  ASSERT_EQ(store.rowCount(), 140000);
  const auto scale = views::computeMapScale(store.bounds(), QSizeF(1000, 1000));
  ASSERT_TRUE(scale);
  const QRectF target(0, 0, 1000, 1000);
  const QImage drawn = renderTrack(store, *scale, 0, store.rowCount() - 1, {1000, 1000});

  // Reference: every fix joined to the next, one segment after the other.
  QImage reference(1000, 1000, QImage::Format_RGB32);
  reference.fill(kBackground);
  {
    QPainter painter(&reference);
    views::PixelCanvas canvas(painter, target);
    const views::PixelCanvas::Ink ink = canvas.ink(kTrack);
    std::optional<QPointF> last;
    for (int r = 0; r < store.rowCount(); ++r) {
      if (!views::hasFix(store, r)) continue;
      const QPointF p = views::mapToPixel(*scale, target, views::fixOf(store, r));
      if (last) canvas.line(*last, p, ink);
      last = p;
    }
    canvas.paintOnto(painter);
  }
  EXPECT_EQ(drawn, reference);
  EXPECT_GT(render_fixtures::countPixels(drawn, kTrack), 50000);
}

// Every fix joined to the next, one segment after the other: what any faster drawing must match.
QImage referenceTrack(const logdata::LogStore& store, const views::MapScale& scale, QSize size) {
  QImage reference(size, QImage::Format_RGB32);
  reference.fill(kBackground);
  QPainter painter(&reference);
  const QRectF target(QPointF(0, 0), QSizeF(size));
  views::PixelCanvas canvas(painter, target);
  const views::PixelCanvas::Ink ink = canvas.ink(kTrack);
  std::optional<QPointF> last;
  for (int r = 0; r < store.rowCount(); ++r) {
    if (!views::hasFix(store, r)) continue;
    const QPointF p = views::mapToPixel(scale, target, views::fixOf(store, r));
    if (last) canvas.line(*last, p, ink);
    last = p;
  }
  canvas.paintOnto(painter);
  return reference;
}

TEST(MapTrack, ARepeatedCircuitPartlyOutOfViewDrawsTheSamePixelsAsEverySegment) {
  // Laps of one circuit with a little noise: many segments come back pixel for pixel, some
  // differ by a pixel, and in the zoomed views some leave the canvas. Enough rows for parts.
  const double cosLat = std::cos(41.61 * std::numbers::pi / 180);
  std::vector<Fix> fixes;
  const int perLap = 311;
  for (int i = 0; i < 200000; ++i) {
    const double angle = 2 * std::numbers::pi * (i % perLap) / perLap;
    const double noise = ((i * 7919) % 5 - 2) * 2e-6;
    if (i % 53 == 7) {
      fixes.push_back({0, 41.61});
    } else {
      fixes.push_back({1.86 + (0.004 * std::cos(angle) + noise) / cosLat, 41.61 + 0.0015 * std::sin(angle) - noise});
    }
  }
  logdata::ColumnTable table;
  const logdata::LogStore store = render_fixtures::loadStore(render_fixtures::trackLog(fixes), table);
  ASSERT_EQ(store.rowCount(), 200000);
  const QSize size(900, 400);
  const QRectF target(QPointF(0, 0), QSizeF(size));
  const auto plain = views::computeMapScale(store.bounds(), QSizeF(size));
  const auto mercator = views::computeTileScale(store.bounds(), QSizeF(size));
  ASSERT_TRUE(plain && mercator);
  const struct {
    const char* label;
    views::MapScale scale;
  } cases[] = {
      {"plain", *plain},
      {"mercator", *mercator},
      {"plain zoomed at the right edge", views::zoomedAbout(*plain, target, {850, 200}, 1.7)},
      {"mercator zoomed at the top", views::zoomedAbout(*mercator, target, {450, 30}, 2.3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const QImage drawn = renderTrack(store, c.scale, 0, store.rowCount() - 1, size);
    EXPECT_EQ(drawn, referenceTrack(store, c.scale, size));
    EXPECT_GT(render_fixtures::countPixels(drawn, kTrack), 1000);
  }
}

TEST(MapMarkers, MarkerCircleIsOneHundredFiftyTwipsCentredOnThePoint) {
  EXPECT_EQ(views::markerRect(QPointF(50, 40)), QRectF(45, 35, 10, 10));
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(kBackground);
  {
    QPainter painter(&image);
    views::drawMapMarker(painter, QPointF(20, 20), views::kEndMarkerColour);
  }
  EXPECT_EQ(image.pixel(20, 20), QColor(255, 0, 0).rgb());
  EXPECT_EQ(image.pixel(27, 20), kBackground.rgb());
  EXPECT_EQ(views::kStartMarkerColour, QColor(0, 255, 0));
  EXPECT_EQ(views::kCurrentMarkerColour, QColor(255, 255, 0));
}

}  // namespace

namespace {

// Pixels of the picture that stand out from its background by about two fifths of the grey scale or more.
int standingOut(const QImage& image, const QColor& background) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      count += std::abs(qGray(image.pixel(x, y)) - qGray(background.rgb())) >= 100;
  return count;
}

}  // namespace

TEST(MapScaleBar, ReadsOnEveryBackgroundInEveryColour) {
  views::ScaleBar bar;
  bar.start = QPointF(12, 88);
  bar.end = QPointF(112, 88);
  bar.metres = 500;
  bar.label = QStringLiteral("500 m");
  const QColor backgrounds[] = {Qt::black, Qt::white, QColor(128, 128, 128), QColor(0, 0, 128), QColor(200, 220, 240)};
  const QColor colours[] = {Qt::black, Qt::white, QColor(0, 255, 0), QColor(0, 0, 128)};
  for (const QColor& background : backgrounds) {
    for (const QColor& colour : colours) {
      QImage image(140, 100, QImage::Format_RGB32);
      image.fill(background);
      QPainter painter(&image);
      views::drawScaleBar(painter, bar, colour);
      painter.end();
      // The bar's line alone is 100 pixels long; its label and outline add to that.
      EXPECT_GT(standingOut(image, background), 150)
          << background.name().toStdString() << " " << colour.name().toStdString();
    }
  }
}

namespace {

// The square of the track tests, walked corner by corner with fixless rows between the corners.
struct SquareTrack {
  logdata::ColumnTable table;
  logdata::LogStore store;
  views::MapScale scale;
  QRectF target{0, 0, 200, 200};
  SquareTrack() {
    const std::vector<Fix> fixes{{2.0, 41.0}, {0, 0}, {2.1, 41.0}, {2.1, 0}, {2.1, 41.1}, {0, 41.1}, {2.0, 41.1}};
    store = render_fixtures::loadStore(render_fixtures::trackLog(fixes), table);
    scale = *views::computeMapScale(store.bounds(), target.size());
  }
  QPointF pixelOf(double lon, double lat) const { return views::mapToPixel(scale, target, {lon, lat}); }
};

}  // namespace

TEST(MapTrackPick, AClickNearTheTrackPicksTheNearestFixOnlyWithinTheRadiusAndRange) {
  const SquareTrack t;
  const QPointF corner0 = t.pixelOf(2.0, 41.0), corner2 = t.pixelOf(2.1, 41.0), corner4 = t.pixelOf(2.1, 41.1);
  const QPointF down(0, 1), left(-1, 0);
  struct Case {
    const char* what;
    QPointF pixel;
    int from, to;
    std::optional<int> row;
  };
  const Case cases[] = {
      {"on a fix", corner2, 0, 6, 2},
      {"on the bottom edge, a third of the way", corner0 + (corner2 - corner0) / 3 + down * 4, 0, 6, 0},
      {"on the bottom edge, two thirds of the way", corner0 + (corner2 - corner0) * 2 / 3, 0, 6, 2},
      {"on the right edge near its top", corner4 + (corner2 - corner4) / 5 + left * 3, 0, 6, 4},
      {"too far off the edge", corner0 + (corner2 - corner0) / 2 + down * 7, 0, 6, std::nullopt},
      {"in the middle of the square", (corner0 + corner4) / 2, 0, 6, std::nullopt},
      {"on the bottom edge outside the range drawn", corner0 + (corner2 - corner0) / 3, 2, 6, std::nullopt},
      {"on the first fix, the range starting there", corner2, 2, 4, 2},
      {"on the open side (last to first corner is no segment)", t.pixelOf(2.0, 41.05), 0, 6, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(views::nearestTrackRow(t.scale, t.target, t.store, c.from, c.to, c.pixel, 5), c.row) << c.what;
}

TEST(MapTrackPick, ACircuitFlownInLapsGivesTheEarliestRowAtThePixel) {
  // Laps of one circle: every lap passes the same pixels; the earliest row nearest wins. Enough
  // laps for the search to run in parts side by side.
  std::vector<Fix> fixes;
  constexpr int kPerLap = 1000;
  for (int i = 0; i < 150 * kPerLap; ++i) {
    const double a = 2 * std::numbers::pi * (i % kPerLap) / kPerLap;
    fixes.push_back({2.0 + 0.01 * std::cos(a), 41.0 + 0.01 * std::sin(a)});
  }
  logdata::ColumnTable table;
  const logdata::LogStore store = render_fixtures::loadStore(render_fixtures::trackLog(fixes), table);
  const QRectF target(0, 0, 400, 400);
  const auto scale = views::computeMapScale(store.bounds(), target.size());
  ASSERT_TRUE(scale);
  const int lapRow = 250;  // a quarter round: the top of the circle
  const QPointF at = views::mapToPixel(*scale, target, views::fixOf(store, lapRow));
  const auto row = views::nearestTrackRow(*scale, target, store, 0, store.rowCount() - 1, at, 5);
  ASSERT_TRUE(row);
  EXPECT_EQ(*row, lapRow);
  const auto later = views::nearestTrackRow(*scale, target, store, 3 * kPerLap, store.rowCount() - 1, at, 5);
  EXPECT_EQ(later, 3 * kPerLap + lapRow) << "the range drawn is where the row is looked for";
}

TEST(MapTrackColour, EachSegmentTakesTheBandOfItsEndRowAndTheRampSpansTheRange) {
  // RPM runs 1000..1006 over the rows: the band of a row is where its RPM lies in the range drawn.
  const SquareTrack t;
  const int rpm = analysis::trackColourColumn(t.table, QStringLiteral("RPM"));
  ASSERT_GE(rpm, 0);
  EXPECT_EQ(analysis::trackColourColumn(t.table, QStringLiteral(" RPM ")), rpm);
  EXPECT_EQ(analysis::trackColourColumn(t.table, QStringLiteral("Nothing")), -1);
  EXPECT_EQ(analysis::trackColourColumn(t.table, QString()), -1);
  const auto middle = [&](const QImage& image, QPointF a, QPointF b) {
    const QPointF m = (a + b) / 2;
    return image.pixelColor(int(m.x()), int(m.y()));
  };
  const QPointF c0 = t.pixelOf(2.0, 41.0), c2 = t.pixelOf(2.1, 41.0), c4 = t.pixelOf(2.1, 41.1),
                c6 = t.pixelOf(2.0, 41.1);
  struct Case {
    int from, to;
    std::vector<std::pair<std::pair<QPointF, QPointF>, int>> segmentBands;
  };
  const Case cases[] = {
      // 1000..1006: row 2 is a third of the way (band 5), row 4 two thirds (10), row 6 the top (15).
      {0, 6, {{{c0, c2}, 5}, {{c2, c4}, 10}, {{c4, c6}, 15}}},
      // 1002..1006: row 4 is half way (band 8).
      {2, 6, {{{c2, c4}, 8}, {{c4, c6}, 15}}},
  };
  for (const Case& c : cases) {
    const auto colouring = analysis::trackColouringOf(t.store, rpm, c.from, c.to);
    ASSERT_TRUE(colouring);
    EXPECT_EQ(colouring->low, 1000 + c.from);
    EXPECT_EQ(colouring->high, 1000 + c.to);
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    views::drawMapTrack(painter, t.target, t.scale, t.store, c.from, c.to, kTrack, &*colouring);
    painter.end();
    for (const auto& [segment, band] : c.segmentBands)
      EXPECT_EQ(middle(image, segment.first, segment.second), views::trackBandColour(band)) << "band " << band;
  }
  // The ramp goes from blue to red through distinct colours.
  EXPECT_EQ(views::trackBandColour(0), QColor(0, 0, 255));
  EXPECT_EQ(views::trackBandColour(analysis::kTrackColourBands - 1), QColor(255, 0, 0));
  for (int b = 1; b < analysis::kTrackColourBands; ++b)
    EXPECT_NE(views::trackBandColour(b), views::trackBandColour(b - 1));
  // Each band is the hue wheel's own colour at its hue, rounded as before, so KML styles and the
  // screen keep the colours they had.
  for (int b = 0; b < analysis::kTrackColourBands; ++b) {
    const double hue = (1.0 - double(b) / (analysis::kTrackColourBands - 1)) * 240.0 / 360.0;
    EXPECT_EQ(views::trackBandColour(b), QColor::fromHsvF(float(hue), 1.0f, 1.0f).toRgb()) << "band " << b;
  }
}
