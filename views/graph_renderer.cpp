#include "graph_renderer.h"

#include "colour_number.h"
#include "core/utilities.h"
#include "device_pixels.h"
#include "logdata/column_table.h"
#include "logdata/log_store.h"
#include "m4_decimation.h"

#include <QPainter>
#include <algorithm>

namespace views {

namespace {

constexpr double kFullLevel = 10000.0;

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

}  // namespace

std::vector<GraphChannel> graphChannels(const logdata::LogStore& store, const logdata::ColumnTable& table) {
  std::vector<GraphChannel> channels;
  const int present = table.presentCount();
  const auto rows = std::size_t(std::max(store.rowCount(), 0));
  for (int c = 0; c < present; ++c) {
    const logdata::Column& column = table[c];
    if (!column.drawnInGraph()) continue;
    const std::vector<float>& series = store.series(c);
    GraphChannel channel;
    channel.name = column.name;
    channel.colour = colourFromNumber(column.colourNumber());
    channel.minimum = core::leadingNumber(column.minimum);
    channel.maximum = core::leadingNumber(column.maximum);
    channel.values = std::span<const float>(series.data(), std::min(series.size(), rows));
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

double graphLevel(const GraphChannel& channel, int graphicType, double value) {
  return (value - graphBase(channel, graphicType)) / channelRange(channel, graphicType) * kFullLevel;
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

void drawGraph(QPainter& painter, const QRectF& target, const GraphInputs& inputs, GraphDetail detail) {
  painter.save();
  if (inputs.background.isValid()) painter.fillRect(target, inputs.background);
  const QRectF device = switchToDevicePixels(painter, target);
  painter.setClipRect(device, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  painter.setRenderHint(QPainter::Antialiasing, false);

  const GraphRange& range = inputs.range;
  const Axis axis = axisOf(range);
  const double dx = (device.width() - 1) / axis.span;
  // Row 0 is data: the curve starts there. While zoomed, the row before the range gives the first
  // segment its start and the row after it the last segment its end (both outside the target).
  const int firstRow = range.zoomed ? std::max(range.zoomStart - 1, 0) : 0;
  const int lastRow = range.zoomed ? std::min(range.zoomEnd, range.rowCount - 1) : range.rowCount - 1;
  const double x0 = device.left() + (firstRow - axis.first) * dx;

  std::vector<QPointF> points;
  std::vector<ColumnRun> runs;
  int runsLastRow = -1;
  for (const GraphChannel& channel : inputs.channels) {
    const int last = std::min(lastRow, int(channel.values.size()) - 1);
    if (last < firstRow) continue;
    ValueToPixel toPixel;
    toPixel.origin = device.bottom() - 1;
    toPixel.base = graphBase(channel, inputs.graphicType);
    toPixel.factor = -(device.height() - 1) / channelRange(channel, inputs.graphicType);
    points.clear();
    if (detail == GraphDetail::EverySegment) {
      appendFullPolyline(channel.values, firstRow, last, x0, dx, toPixel, points);
    } else {
      if (runsLastRow != last) {
        runs = columnRuns(firstRow, last, x0, dx);
        runsLastRow = last;
      }
      appendM4Polyline(channel.values, runs, firstRow, x0, dx, toPixel, points);
    }
    QPen pen(channel.colour, 0);
    painter.setPen(pen);
    painter.drawPolyline(points.data(), int(points.size()));
  }

  if (inputs.drawNeg > 0) {
    const double left = graphXForRow(device, range, axis.first);
    const double right = graphXForRow(device, range, axis.first + axis.span);
    for (const GraphChannel& channel : inputs.channels) {
      if (channel.minimum >= 0) continue;
      painter.setPen(QPen(channel.colour, 0, Qt::DotLine));
      const double y = graphYForLevel(device, zeroAxisLevel(channel));
      painter.drawLine(QPointF(left, y), QPointF(right, y));
    }
  }
  painter.restore();
}

}  // namespace views
