// Redraw speed of the graph and the map for a big log into a screen-sized image.
#include "bench_support.h"
#include "core/options.h"
#include "logdata/column_table.h"
#include "logdata/log_loader.h"
#include "analysis/row_time.h"
#include "views/graph_axes.h"
#include "views/graph_renderer.h"
#include "views/graph_zoom.h"
#include "views/map_renderer.h"
#include "views/map_tiles.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRows = 1000000;
const QSize kImageSize(1920, 500);

double medianMs(int runs, const std::function<void()>& job) { return 1000.0 * bench::medianSeconds(runs, job); }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  const QString path = bench::generatedLog(kRows);
  if (path.isEmpty()) return 1;
  logdata::ColumnTable table;
  const logdata::LoadResult loaded = bench::loadOnAllCores(path, table);
  if (!loaded.ok) return 1;

  views::GraphInputs inputs;
  inputs.channels = views::graphChannels(loaded.store, table);
  inputs.range.rowCount = loaded.store.rowCount();
  inputs.drawNeg = core::storedDrawNeg();
  inputs.background = Qt::black;
  bench::report("graph_channels", double(inputs.channels.size()), "channels");

  // The retained image of the widgets: 32-bit, drawn whole on every redraw.
  QImage image(kImageSize, QImage::Format_RGB32);
  const QRectF target(QPointF(0, 0), QSizeF(kImageSize));
  auto drawGraph = [&](views::GraphDetail detail) {
    QPainter painter(&image);
    views::drawGraph(painter, target, inputs, detail);
  };
  bench::report("graph_redraw_1m_ms", medianMs(9, [&] { drawGraph(views::GraphDetail::Decimated); }), "ms");
  bench::report("graph_naive_1m_ms", medianMs(3, [&] { drawGraph(views::GraphDetail::EverySegment); }), "ms");

  // Every channel in a strip of its own, with its scale, grid and name: the same rows as above.
  inputs.style = {session::GraphMode::Stacked, session::TimeAxis::None};
  bench::report("graph_stacked_redraw_1m_ms", medianMs(9, [&] { drawGraph(views::GraphDetail::Decimated); }), "ms");
  // The overlaid curves over the clock's time axis and its grid.
  inputs.times = views::rowSecondsOf(analysis::rowTimesOf(loaded.store, table));
  inputs.style = {session::GraphMode::Overlaid, session::TimeAxis::Clock};
  bench::report("graph_time_axis_redraw_1m_ms", medianMs(9, [&] { drawGraph(views::GraphDetail::Decimated); }), "ms");

  // One wheel notch about the middle of the zoom, then the graph redrawn over the new range; the
  // notches go in, then out again, so every run draws a range of its own.
  inputs.style = {};
  inputs.times.reset();
  session::RowSpan shown{0, loaded.store.rowCount()};
  int notch = 0;
  const double wheel = medianMs(15, [&] {
    const double steps = (notch++ / 6) % 2 == 0 ? 1 : -1;
    const std::optional<session::RowSpan> zoom =
        views::wheelZoomRange(shown, loaded.store.rowCount(), (shown.first + shown.last) / 2.0 + 1000, steps);
    shown = zoom.value_or(session::RowSpan{0, loaded.store.rowCount()});
    inputs.range.zoomed = zoom.has_value();
    inputs.range.zoomStart = shown.first;
    inputs.range.zoomEnd = shown.last;
    drawGraph(views::GraphDetail::Decimated);
  });
  bench::report("graph_wheel_zoom_1m_ms", wheel, "ms");
  inputs.range = views::GraphRange{loaded.store.rowCount()};

  const auto scale = views::computeMapScale(loaded.store.bounds(), QSizeF(kImageSize));
  if (!scale) {
    std::fprintf(stderr, "the generated log has no track\n");
    return 1;
  }
  const double map = medianMs(9, [&] {
    QPainter painter(&image);
    painter.fillRect(target, Qt::black);
    views::drawMapTrack(painter, target, *scale, loaded.store, 0, loaded.store.rowCount() - 1, Qt::green);
  });
  bench::report("map_redraw_1m_ms", map, "ms");

  // The same track coloured by a channel's values.
  const auto colouring = analysis::trackColouringOf(
      loaded.store, analysis::trackColourColumn(table, QStringLiteral("RPM")), 0, loaded.store.rowCount() - 1);
  if (!colouring) {
    std::fprintf(stderr, "the generated log has no RPM to colour the track by\n");
    return 1;
  }
  bench::report("track_colour_redraw_1m_ms",
                medianMs(9,
                         [&] {
                           QPainter painter(&image);
                           painter.fillRect(target, Qt::black);
                           views::drawMapTrack(painter, target, *scale, loaded.store, 0, loaded.store.rowCount() - 1,
                                               Qt::green, &*colouring);
                         }),
                "ms");

  // A click on the map: the row nearest to it on the whole track (on a fix, as a click on the line).
  const QPointF onTrack = views::mapToPixel(*scale, target, views::fixOf(loaded.store, loaded.store.rowCount() / 2));
  bench::report("map_track_pick_1m_us",
                1000.0 * medianMs(9,
                                  [&] {
                                    views::nearestTrackRow(*scale, target, loaded.store, 0, loaded.store.rowCount() - 1,
                                                           onTrack, 5);
                                  }),
                "us");

  // The same track over background tiles that are at hand (as after they came once).
  int zoom = 0;
  const auto tileScale = views::computeTileScale(loaded.store.bounds(), QSizeF(kImageSize), &zoom);
  if (!tileScale) return 1;
  views::MapTiles tiles;
  tiles.configure(true, QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png"), QStringLiteral("credit"));
  QImage tile(views::kTilePixels, views::kTilePixels, QImage::Format_RGB32);
  for (const auto& key : views::tilesInView(*tileScale, zoom)) {
    tile.fill(QColor(150 + key.x % 50, 200, 150 + key.y % 50));
    tiles.keep(key, tile);
  }
  const double overTiles = medianMs(9, [&] {
    QPainter painter(&image);
    painter.fillRect(target, Qt::black);
    tiles.draw(painter, target, *tileScale, zoom);
    views::drawMapTrack(painter, target, *tileScale, loaded.store, 0, loaded.store.rowCount() - 1, Qt::green);
  });
  bench::report("map_redraw_tiles_1m_ms", overTiles, "ms");
  return 0;
}
