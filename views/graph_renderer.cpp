#include "graph_renderer.h"

#include "colour_number.h"
#include "core/utilities.h"
#include "graph_axes.h"
#include "logdata/column_table.h"
#include "logdata/log_store.h"
#include "logdata/parallel_runs.h"
#include "m4_decimation.h"
#include "pixel_canvas.h"
#include "readable_colour.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace views {

namespace {

// Keeps a label inside [low, high] where it fits; where it does not (a strip lower than the text,
// a band narrower than a time), it starts at `low`. std::clamp may not be given high < low.
double placeWithin(double value, double low, double high) { return std::max(low, std::min(value, high)); }

constexpr double kFullLevel = 10000.0;
// Samples above which the channels are reduced side by side on several threads.
constexpr double kSamplesForThreads = 2e6;
constexpr int kMaxThreads = 8;

struct Axis {
  double first = 0;  // X1: row on the left edge
  double span = 1;   // X2 - X1, never 0
};

Axis axisOf(const GraphRange& range) {
  const double x1 = range.zoomed ? range.zoomStart : 0;
  const double x2 = range.zoomed ? range.zoomEnd - 1 : range.rowCount - 1;
  return Axis{x1, x2 > x1 ? x2 - x1 : 1.0};
}

// Range of the channel as the drawing divides by it: single precision, 0 taken as 1.
double channelRange(const GraphChannel& channel, int graphicType) {
  const float range = float(channel.maximum - graphBase(channel, graphicType));
  return range == 0.0f ? 1.0 : double(range);
}

void drawPolyline(PixelCanvas& canvas, const std::vector<QPointF>& points, PixelCanvas::Ink ink) {
  for (std::size_t i = 1; i < points.size(); ++i) canvas.line(points[i - 1], points[i], ink);
}

// A strip's text over the curves: on a veil of the background, so a curve of the same colour
// running under it leaves it readable. The veil fills the box; the text starts 2 pixels in.
void drawVeiledText(QPainter& painter, const QRectF& box, const QString& text, const QColor& colour,
                    const QColor& background) {
  QColor veil = background.isValid() ? background : QColor(Qt::black);
  veil.setAlpha(170);
  painter.fillRect(box, veil);
  painter.setPen(colour);
  painter.drawText(box.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// The readable shade of a channel's colour on the graph's background (black when it has none).
QColor readableTextOf(const GraphChannel& channel, const QColor& background) {
  return readableOn(channel.colour, background.isValid() ? background : QColor(Qt::black));
}

}  // namespace

std::vector<GraphChannel> graphChannels(const logdata::LogStore& store, const logdata::ColumnTable& table) {
  std::vector<GraphChannel> channels;
  const int present = table.presentCount();
  for (int c = 0; c < present; ++c) {
    const logdata::Column& column = table[c];
    if (!column.drawnInGraph()) continue;
    GraphChannel channel;
    channel.name = column.name;
    channel.colour = colourFromNumber(column.colourNumber());
    channel.minimum = core::leadingNumber(column.minimum);
    channel.maximum = core::leadingNumber(column.maximum);
    channel.decimals = channelDecimals(store, c);
    channel.values = store.series(c);
    channels.push_back(channel);
  }
  return channels;
}

std::vector<LegendEntry> graphLegend(const logdata::ColumnTable& table) {
  std::vector<LegendEntry> legend;
  const int present = table.presentCount();
  for (int c = 0; c < present; ++c) {
    if (table[c].drawnInGraph()) legend.push_back({table[c].name, colourFromNumber(table[c].colourNumber())});
  }
  return legend;
}

double graphBase(const GraphChannel& channel, int graphicType) {
  if (channel.minimum < 0 || graphicType != 0) return channel.minimum;
  return 0;
}

double zeroAxisLevel(const GraphChannel& channel) {
  double span = channel.maximum - channel.minimum;
  if (span == 0) span = 1;
  return std::abs(channel.minimum) / span * kFullLevel;
}

double graphXForRow(const QRectF& target, const GraphRange& range, double row) {
  const Axis axis = axisOf(range);
  return target.left() + (row - axis.first) / axis.span * (target.width() - 1);
}

double rowForGraphX(const QRectF& target, const GraphRange& range, double x) {
  const Axis axis = axisOf(range);
  const double width = target.width() > 1 ? target.width() - 1 : 1;
  return axis.first + (x - target.left()) / width * axis.span;
}

double graphYForLevel(const QRectF& target, double level) {
  return target.top() + (target.height() - 1) * (1.0 - level / kFullLevel);
}

double graphYForValue(const QRectF& area, const GraphChannel& channel, int graphicType, double value) {
  const double level = (value - graphBase(channel, graphicType)) / channelRange(channel, graphicType) * kFullLevel;
  return graphYForLevel(area, level);
}

GraphLayout graphLayout(const QRectF& target, const GraphInputs& inputs, double textHeight) {
  GraphLayout layout;
  layout.curves = target;
  if (inputs.style.timeAxis != session::TimeAxis::None) {
    const double band = std::min(std::ceil(textHeight + 6), target.height() / 2);
    layout.curves.setBottom(target.bottom() - band);
    layout.timeAxis = QRectF(target.left(), layout.curves.bottom(), target.width(), band);
  }
  const std::size_t n = inputs.channels.size();
  const bool stacked = inputs.style.mode == session::GraphMode::Stacked && n > 0;
  for (std::size_t c = 0; c < n; ++c) {
    if (!stacked) {
      layout.strips.push_back(layout.curves);
      continue;
    }
    // Whole-pixel edges: strips meet without a gap or an overlap.
    const double top = layout.curves.top() + std::floor(layout.curves.height() * double(c) / double(n));
    const double bottom = layout.curves.top() + std::floor(layout.curves.height() * double(c + 1) / double(n));
    layout.strips.push_back(QRectF(layout.curves.left(), top, layout.curves.width(), bottom - top));
  }
  return layout;
}

void drawValueScale(QPainter& painter, const QRectF& area, const GraphChannel& channel, int graphicType,
                    const QColor& background, ScaleParts parts) {
  const bool grid = parts != ScaleParts::Labels;
  const QFontMetricsF metrics(painter.font());
  const double textHeight = metrics.height();
  if (area.height() < textHeight * 0.8) return;
  const double low = graphBase(channel, graphicType);
  const double high = channel.maximum;
  const int most = std::max(int(area.height() / (textHeight * 2)), 1);
  std::vector<ValueTick> ticks = valueTicks(low, high, most, channel.decimals);
  painter.save();
  painter.setClipRect(area);
  if (grid) {
    QColor line = channel.colour;
    line.setAlpha(45);
    // One-pixel rectangles: the paint engine fills them far faster than it draws translucent lines.
    for (const ValueTick& t : ticks) {
      const double y = std::floor(graphYForValue(area, channel, graphicType, t.value));
      painter.fillRect(QRectF(area.left(), y, area.width(), 1), line);
    }
  }
  if (parts == ScaleParts::Grid) {
    painter.restore();
    return;
  }
  // The base and the maximum always, round values between them where they leave room.
  struct Label {
    double y;
    QString text;
  };
  std::vector<Label> labels{{graphYForValue(area, channel, graphicType, high), valueText(high, channel.decimals)}};
  // A strip too low for two labels tells its maximum only.
  if (area.height() >= textHeight * 2.2)
    labels.push_back({graphYForValue(area, channel, graphicType, low), valueText(low, channel.decimals)});
  else
    ticks.clear();
  for (const ValueTick& t : ticks) {
    const double y = graphYForValue(area, channel, graphicType, t.value);
    if (std::abs(y - labels[0].y) > textHeight * 1.2 && std::abs(y - labels[1].y) > textHeight * 1.2)
      labels.push_back({y, t.text});
  }
  // Dark channels' texts take a readable shade of their colour, as the legend's names do.
  const QColor text = readableTextOf(channel, background);
  for (const Label& l : labels) {
    const double width = metrics.horizontalAdvance(l.text) + 4;
    const double top = placeWithin(l.y - textHeight / 2, area.top(), area.bottom() - textHeight);
    std::vector<double> lefts{area.left() + 1};
    if (parts == ScaleParts::BothEdges) lefts.push_back(area.right() - width - 1);
    for (double left : lefts) drawVeiledText(painter, QRectF(left, top, width, textHeight), l.text, text, background);
  }
  painter.restore();
}

namespace {

// Each channel's offending stretches: a veil over the rows in its colour and a solid strip of
// its own along the top, so stretches of several channels stay apart.
void drawBands(QPainter& painter, const QRectF& plot, const GraphRange& range, const std::vector<GraphBand>& bands) {
  if (bands.empty()) return;
  constexpr double kStrip = 4;
  const double lastRow = range.zoomed ? range.zoomEnd : range.rowCount - 1;
  const double firstRow = range.zoomed ? range.zoomStart : 0;
  painter.save();
  painter.setClipRect(plot);
  painter.setPen(Qt::NoPen);
  for (std::size_t k = 0; k < bands.size(); ++k) {
    QColor veil = bands[k].colour;
    veil.setAlpha(50);
    const double stripTop = plot.top() + kStrip * double(k);
    for (const analysis::Stretch& s : bands[k].stretches) {
      if (s.last < firstRow - 1 || s.first > lastRow + 1) continue;
      const double x1 = graphXForRow(plot, range, s.first);
      const double x2 = std::max(graphXForRow(plot, range, s.last) + 1, x1 + 1);
      painter.fillRect(QRectF(x1, plot.top(), x2 - x1, plot.height()), veil);
      painter.fillRect(QRectF(x1, stripTop, x2 - x1, kStrip), bands[k].colour);
    }
  }
  painter.restore();
}

}  // namespace

namespace {

// The time axis' light grid lines over the curves' area.
void drawTimeGrid(QPainter& painter, const QRectF& curves, const QRectF& target, const GraphRange& range,
                  const std::vector<TimeTick>& ticks, const QColor& foreground) {
  QColor line = foreground;
  line.setAlpha(40);
  for (const TimeTick& t : ticks) {
    const double x = std::floor(graphXForRow(target, range, t.row));
    painter.fillRect(QRectF(x, curves.top(), 1, curves.height()), line);
  }
}

// The time axis along the graph's bottom: a tick and its time under each round step.
void drawTimeAxis(QPainter& painter, const QRectF& band, const QRectF& target, const GraphRange& range,
                  const std::vector<TimeTick>& ticks, const QColor& foreground) {
  painter.save();
  painter.setClipRect(band);
  painter.fillRect(QRectF(band.left(), band.top(), band.width(), 1), foreground);
  painter.setPen(foreground);
  const QFontMetricsF metrics(painter.font());
  for (const TimeTick& t : ticks) {
    const double x = std::floor(graphXForRow(target, range, t.row));
    painter.fillRect(QRectF(x, band.top(), 1, 4), foreground);
    const double width = metrics.horizontalAdvance(t.text);
    const double left = placeWithin(x - width / 2, band.left(), band.right() - width);
    painter.drawText(QRectF(left, band.top() + 4, width + 1, band.height() - 4), Qt::AlignLeft | Qt::AlignTop, t.text);
  }
  painter.restore();
}

// Each strip's edge, its scale's labels and its channel's name.
void drawStripLabels(QPainter& painter, const GraphLayout& layout, const GraphInputs& inputs) {
  painter.save();
  const QFontMetricsF metrics(painter.font());
  for (std::size_t c = 0; c < inputs.channels.size(); ++c) {
    const QRectF& strip = layout.strips[c];
    const GraphChannel& channel = inputs.channels[c];
    drawValueScale(painter, strip, channel, inputs.graphicType, inputs.background, ScaleParts::Labels);
    // The name beside the scale's top label, clear of it, veiled like the scale's labels.
    const double labelWidth = metrics.horizontalAdvance(valueText(channel.maximum, channel.decimals)) + 10;
    const double nameWidth = std::min(metrics.horizontalAdvance(channel.name) + 4, strip.width() - labelWidth);
    painter.setClipRect(strip);
    if (nameWidth > 0)
      drawVeiledText(painter, QRectF(strip.left() + labelWidth - 2, strip.top(), nameWidth, metrics.height()),
                     channel.name, readableTextOf(channel, inputs.background), inputs.background);
    painter.setClipping(false);
  }
  painter.restore();
}

// Dash lengths of a compared flight's curves, in pixels.
constexpr int kDashOn = 6;
constexpr int kDashOff = 4;

// The second flight's curves over the first's, dashed, each in its channel's colour; reduced on
// several threads for big logs, as the first's are.
template <typename ToPixel>
void drawComparedCurves(PixelCanvas& canvas, const ComparedCurves& compared, const std::vector<GraphChannel>& channels,
                        double xOfRow0, double dx, double left, double right, const ToPixel& toPixelOf,
                        GraphDetail detail) {
  if (!compared.places) return;
  const std::size_t n = std::min(channels.size(), compared.values.size());
  std::vector<std::vector<std::vector<QPointF>>> pieces(n);
  std::vector<PixelCanvas::Ink> inks;
  for (std::size_t c = 0; c < n; ++c) inks.push_back(canvas.ink(channels[c].colour));
  double samples = 0;
  for (std::size_t c = 0; c < n; ++c) samples += compared.values[c].size();
  const std::vector<PlacedRun> runs = detail == GraphDetail::Decimated
                                          ? placedRuns(*compared.places, xOfRow0, dx, left, right)
                                          : std::vector<PlacedRun>();
  logdata::runChunks(int(n), samples > kSamplesForThreads ? logdata::coresUpTo(kMaxThreads) : 1, [&](int c) {
    const logdata::ChannelSeries& values = compared.values[std::size_t(c)];
    if (values.empty()) return;
    std::vector<std::vector<QPointF>>& out = pieces[std::size_t(c)];
    if (detail == GraphDetail::Decimated)
      appendPlacedPolylines(values, *compared.places, runs, xOfRow0, dx, toPixelOf(std::size_t(c)), out);
    else
      appendEveryPlacedSample(values, *compared.places, xOfRow0, dx, toPixelOf(std::size_t(c)), out);
  });
  PixelCanvas dashed = canvas.blankCopy();
  for (std::size_t c = 0; c < n; ++c)
    for (const std::vector<QPointF>& piece : pieces[c]) drawPolyline(dashed, piece, inks[c]);
  dashed.dashColumns(kDashOn, kDashOff);
  canvas.sharedMerge(dashed);
}

// Where an area of the target lies on the canvas, whose plot() is `curves`.
QRectF onCanvas(const QRectF& area, const QRectF& curves, const QRectF& canvasPlot) {
  const double sy = canvasPlot.height() / curves.height();
  const double top = canvasPlot.top() + (area.top() - curves.top()) * sy;
  return QRectF(canvasPlot.left(), top, canvasPlot.width(), area.height() * sy);
}

}  // namespace

void drawGraph(QPainter& painter, const QRectF& target, const GraphInputs& inputs, GraphDetail detail) {
  if (inputs.background.isValid()) painter.fillRect(target, inputs.background);
  const bool stacked = inputs.style.mode == session::GraphMode::Stacked;
  const GraphLayout layout = graphLayout(target, inputs, QFontMetricsF(painter.font()).height());
  std::vector<TimeTick> ticks;
  if (inputs.times && !layout.timeAxis.isEmpty()) {
    ticks = timeTicks(*inputs.times, inputs.range, target.width(), inputs.style.timeAxis);
    drawTimeGrid(painter, layout.curves, target, inputs.range, ticks, inputs.foreground);
  }
  if (stacked) {
    // Grids and the edges between strips lie under the curves.
    QColor edge = inputs.foreground;
    edge.setAlpha(110);
    for (std::size_t c = 0; c < inputs.channels.size(); ++c) {
      const QRectF& strip = layout.strips[c];
      drawValueScale(painter, strip, inputs.channels[c], inputs.graphicType, QColor(), ScaleParts::Grid);
      if (c > 0) painter.fillRect(QRectF(strip.left(), strip.top(), strip.width(), 1), edge);
    }
  }
  PixelCanvas canvas(painter, layout.curves);
  const QRectF plot = canvas.plot();
  std::vector<QRectF> strips;
  for (const QRectF& strip : layout.strips) strips.push_back(onCanvas(strip, layout.curves, plot));

  const GraphRange& range = inputs.range;
  const Axis axis = axisOf(range);
  const double dx = (plot.width() - 1) / axis.span;
  // Row 0 is data: the curve starts there. While zoomed, the row before the range gives the first
  // segment its start and the row after it the last segment its end (both outside the target).
  const int firstRow = range.zoomed ? std::max(range.zoomStart - 1, 0) : 0;
  const int lastRow = range.zoomed ? std::min(range.zoomEnd, range.rowCount - 1) : range.rowCount - 1;
  const double x0 = plot.left() + (firstRow - axis.first) * dx;

  const std::vector<GraphChannel>& channels = inputs.channels;
  std::vector<ColumnRun> runs;
  if (detail == GraphDetail::Decimated && lastRow >= firstRow) runs = columnRuns(firstRow, lastRow, x0, dx);
  auto toPixelOf = [&](std::size_t c) {
    const GraphChannel& channel = channels[c];
    const QRectF& area = strips[c];
    ValueToPixel toPixel;
    toPixel.origin = area.bottom() - 1;
    toPixel.base = graphBase(channel, inputs.graphicType);
    toPixel.factor = -(area.height() - 1) / channelRange(channel, inputs.graphicType);
    if (stacked) {
      // A value beyond the channel's extremes stays in its own strip.
      toPixel.lowLimit = area.top();
      toPixel.highLimit = area.bottom() - 1;
    }
    return toPixel;
  };
  auto polylineOf = [&](std::size_t c, std::vector<QPointF>& points) {
    const GraphChannel& channel = channels[c];
    const int last = std::min(lastRow, channel.values.size() - 1);
    if (last < firstRow) return;
    const ValueToPixel toPixel = toPixelOf(c);
    if (detail == GraphDetail::EverySegment) {
      appendFullPolyline(channel.values, firstRow, last, x0, dx, toPixel, points);
    } else if (last == lastRow) {
      appendM4Polyline(channel.values, runs, firstRow, x0, dx, toPixel, points);
    } else {
      // A series shorter than the log gets runs of its own.
      appendM4Polyline(channel.values, columnRuns(firstRow, last, x0, dx), firstRow, x0, dx, toPixel, points);
    }
  };
  // Channels are drawn in order, later ones on top; a single row has no segment to draw.
  if (detail == GraphDetail::EverySegment) {
    std::vector<QPointF> points;
    for (std::size_t c = 0; c < channels.size(); ++c) {
      points.clear();
      polylineOf(c, points);
      if (points.size() >= 2) drawPolyline(canvas, points, canvas.ink(channels[c].colour));
    }
  } else {
    // Reading every sample is most of the work: for big logs the channels are reduced side by side.
    std::vector<std::vector<QPointF>> polylines(channels.size());
    const bool big = double(lastRow - firstRow + 1) * double(channels.size()) > kSamplesForThreads;
    logdata::runChunks(int(channels.size()), big ? logdata::coresUpTo(kMaxThreads) : 1,
                       [&](int c) { polylineOf(std::size_t(c), polylines[std::size_t(c)]); });
    for (std::size_t c = 0; c < channels.size(); ++c) {
      if (polylines[c].size() >= 2) drawPolyline(canvas, polylines[c], canvas.ink(channels[c].colour));
    }
  }

  if (inputs.compared)
    drawComparedCurves(canvas, *inputs.compared, channels, plot.left() - axis.first * dx, dx, plot.left(),
                       plot.left() + plot.width() - 1, toPixelOf, detail);

  if (inputs.drawNeg > 0) {
    const double left = graphXForRow(plot, range, axis.first);
    const double right = graphXForRow(plot, range, axis.first + axis.span);
    for (std::size_t c = 0; c < channels.size(); ++c) {
      const GraphChannel& channel = channels[c];
      if (channel.minimum < 0)
        canvas.dottedRow(left, right, graphYForLevel(strips[c], zeroAxisLevel(channel)), canvas.ink(channel.colour));
    }
  }
  canvas.paintOnto(painter);
  drawBands(painter, plot, range, inputs.bands);
  if (!layout.timeAxis.isEmpty()) drawTimeAxis(painter, layout.timeAxis, target, range, ticks, inputs.foreground);
  if (stacked) drawStripLabels(painter, layout, inputs);
}

std::vector<GraphBand> graphBands(const analysis::Exceedances& exceedances, const logdata::ColumnTable& table) {
  std::vector<GraphBand> bands;
  for (const analysis::ChannelExceedances& e : exceedances.channels) {
    if (e.stretches.empty() || e.column < 0 || e.column >= logdata::kMaxColumns) continue;
    const logdata::Column& column = table[e.column];
    if (!column.drawnInGraph()) continue;
    bands.push_back({colourFromNumber(column.colourNumber()), e.stretches});
  }
  return bands;
}

GraphInputs graphInputsFor(const logdata::LogStore& store, const logdata::ColumnTable& table, const GraphRange& range,
                           int graphicType, int drawNeg, const analysis::Exceedances& exceedances) {
  GraphInputs inputs;
  inputs.channels = graphChannels(store, table);
  inputs.range = range;
  inputs.graphicType = graphicType;
  inputs.drawNeg = drawNeg;
  inputs.bands = graphBands(exceedances, table);
  return inputs;
}

}  // namespace views
