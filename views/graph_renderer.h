// Draws the graph of the open log's channels into any painter: screen image, printer or test image.
#pragma once

#include "analysis/channel_limits.h"
#include "analysis/row_time.h"
#include "compared_curves.h"
#include "graph_axes.h"
#include "logdata/channel_series.h"
#include "session/graph_style.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;

namespace logdata {
class ColumnTable;
class LogStore;
}  // namespace logdata

namespace views {

// One drawn channel: what the column table and the store say about it.
struct GraphChannel {
  QString name;
  QColor colour;
  double minimum = 0;
  double maximum = 0;
  logdata::ChannelSeries values;  // one per row; shares the store's chunks
  int decimals = 0;               // as the channel's fields are written: its scale reads "5.90", not "5.9"
};

// The rows the X axis spans: 0 .. rowCount - 1, or zoomStart .. zoomEnd - 1 while zoomed.
struct GraphRange {
  int rowCount = 0;
  bool zoomed = false;
  int zoomStart = 0;
  int zoomEnd = 0;
};

// The stretches of one channel outside its limits, marked in the channel's colour.
struct GraphBand {
  QColor colour;
  std::vector<analysis::Stretch> stretches;
};

struct GraphInputs {
  std::vector<GraphChannel> channels;
  GraphRange range;
  int graphicType = 0;           // 0 "0 - Max", otherwise "Min - Max"
  int drawNeg = 1;               // > 0 draws the dotted zero-axis lines
  QColor background;             // filled over the target first; invalid leaves the target as it is
  std::vector<GraphBand> bands;  // limit stretches, drawn over the curves (none without limits)
  session::GraphStyle style;     // overlaid or stacked; the time axis (none: the graph as it always was)
  // Each row's time on the log's clock, for the time axis.
  std::shared_ptr<const RowSeconds> times;
  QColor foreground{0, 255, 0};  // the axis' texts and the strips' edges
  // A second flight drawn dashed over the channels, in their colours and scales (none: one flight).
  std::shared_ptr<const ComparedCurves> compared;
};

// Where the parts of the graph go on the target: the curves above the time axis (the whole
// target without one), and each channel's strip (stacked) or the curves' area once per channel.
struct GraphLayout {
  QRectF curves;
  QRectF timeAxis;  // empty without a time axis
  std::vector<QRectF> strips;
};
GraphLayout graphLayout(const QRectF& target, const GraphInputs& inputs, double textHeight);

struct LegendEntry {
  QString name;
  QColor colour;
};

// How the curves are rasterised: reduced per pixel column (the normal way) or segment by segment.
enum class GraphDetail { Decimated, EverySegment };

// The channels drawn in the graph, in column order (present, graphable and shown).
std::vector<GraphChannel> graphChannels(const logdata::LogStore& store, const logdata::ColumnTable& table);
// Name and colour of every drawn channel, in column order: the legend's labels.
std::vector<LegendEntry> graphLegend(const logdata::ColumnTable& table);

// Base of a channel's vertical range: its minimum when negative or in "Min - Max", else 0.
double graphBase(const GraphChannel& channel, int graphicType);
// Height 0..10000 of the channel's zero line (meaningful when its minimum is negative).
double zeroAxisLevel(const GraphChannel& channel);

// Clears the target to the background, then draws every channel's curve and the zero-axis lines.
// Antialiasing is switched off; the painter's transform may scale and move (screen, printer)
// but not rotate. Lines are one device pixel wide.
void drawGraph(QPainter& painter, const QRectF& target, const GraphInputs& inputs,
               GraphDetail detail = GraphDetail::Decimated);

// Bands for the drawn channels that have stretches outside their limits, in the channels' colours.
std::vector<GraphBand> graphBands(const analysis::Exceedances& exceedances, const logdata::ColumnTable& table);

// Everything the graph of a log draws but its background: the drawn channels over the range, the
// graph type ("GraphicType") and zero axes ("Draw_Neg" of the load), the limit stretches.
GraphInputs graphInputsFor(const logdata::LogStore& store, const logdata::ColumnTable& table, const GraphRange& range,
                           int graphicType, int drawNeg, const analysis::Exceedances& exceedances);

// Where a row (fractional allowed) lies on the target's X axis and back: the pointer line, the
// window frames and clicks use these. Row X1 lands on the target's left edge, X2 one pixel in
// from its right edge, so the last row stays visible.
double graphXForRow(const QRectF& target, const GraphRange& range, double row);
double rowForGraphX(const QRectF& target, const GraphRange& range, double x);
// Pixel y of a normalised height 0..10000 (10000 on the top pixel row, 0 on the bottom one).
double graphYForLevel(const QRectF& target, double level);
// Pixel y of a channel's value in its area, as its curve is drawn.
double graphYForValue(const QRectF& area, const GraphChannel& channel, int graphicType, double value);

// A channel's value scale over its area: light grid lines at round values, and at the left edge
// its base and maximum and the round values between, in its colour (on a veil of `background`);
// BothEdges repeats the labels at the right edge (the readout's legend covers the left one while
// the pointer is over the graph).
enum class ScaleParts { Grid, Labels, Both, BothEdges };
void drawValueScale(QPainter& painter, const QRectF& area, const GraphChannel& channel, int graphicType,
                    const QColor& background, ScaleParts parts = ScaleParts::Both);

}  // namespace views
