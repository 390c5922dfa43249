#include "graph_renderer.h"

#include "colour_number.h"
#include "core/utilities.h"
#include "logdata/column_table.h"
#include "logdata/log_store.h"
#include "m4_decimation.h"
#include "parallel_jobs.h"
#include "pixel_canvas.h"

#include <QPainter>
#include <algorithm>

namespace views {

namespace {

constexpr double kFullLevel = 10000.0;
// Samples above which the channels are reduced side by side on several threads.
constexpr double kSamplesForThreads = 2e6;
constexpr unsigned kMaxThreads = 8;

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

void drawGraph(QPainter& painter, const QRectF& target, const GraphInputs& inputs, GraphDetail detail) {
  if (inputs.background.isValid()) painter.fillRect(target, inputs.background);
  PixelCanvas canvas(painter, target);
  const QRectF plot = canvas.plot();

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
  auto polylineOf = [&](const GraphChannel& channel, std::vector<QPointF>& points) {
    const int last = std::min(lastRow, channel.values.size() - 1);
    if (last < firstRow) return;
    ValueToPixel toPixel;
    toPixel.origin = plot.bottom() - 1;
    toPixel.base = graphBase(channel, inputs.graphicType);
    toPixel.factor = -(plot.height() - 1) / channelRange(channel, inputs.graphicType);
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
    for (const GraphChannel& channel : channels) {
      points.clear();
      polylineOf(channel, points);
      if (points.size() >= 2) drawPolyline(canvas, points, canvas.ink(channel.colour));
    }
  } else {
    // Reading every sample is most of the work: for big logs the channels are reduced side by side.
    std::vector<std::vector<QPointF>> polylines(channels.size());
    const bool big = double(lastRow - firstRow + 1) * double(channels.size()) > kSamplesForThreads;
    runJobs(int(channels.size()), big ? kMaxThreads : 1,
            [&](int c) { polylineOf(channels[std::size_t(c)], polylines[std::size_t(c)]); });
    for (std::size_t c = 0; c < channels.size(); ++c) {
      if (polylines[c].size() >= 2) drawPolyline(canvas, polylines[c], canvas.ink(channels[c].colour));
    }
  }

  if (inputs.drawNeg > 0) {
    const double left = graphXForRow(plot, range, axis.first);
    const double right = graphXForRow(plot, range, axis.first + axis.span);
    for (const GraphChannel& channel : inputs.channels) {
      if (channel.minimum < 0) canvas.dottedRow(left, right, graphYForLevel(plot, zeroAxisLevel(channel)), canvas.ink(channel.colour));
    }
  }
  canvas.paintOnto(painter);
  drawBands(painter, plot, range, inputs.bands);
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
