#include "track_colours.h"

#include "logdata/column_table.h"
#include "logdata/log_store.h"
#include "map_renderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace views {

QColor trackBandColour(int band) {
  band = std::clamp(band, 0, kTrackColourBands - 1);
  // Hue from blue down to red: cold for low values, hot for high ones.
  const double t = double(band) / double(kTrackColourBands - 1);
  return QColor::fromHsvF(float((1.0 - t) * 240.0 / 360.0), 1.0f, 1.0f).toRgb();
}

int trackColourColumn(const logdata::ColumnTable& table, const QString& channel) {
  const QString wanted = channel.trimmed();
  if (wanted.isEmpty()) return -1;
  for (int c = 0; c < table.presentCount(); ++c)
    if (table[c].name.trimmed() == wanted) return c;
  return -1;
}

std::optional<TrackColouring> trackColouringOf(const logdata::LogStore& store, int column, int from, int to) {
  if (column < 0) return std::nullopt;
  const logdata::ChannelSeries& values = store.series(column);
  from = std::max(from, 0);
  to = std::min(to, values.size() - 1);
  if (to < from) return std::nullopt;
  const logdata::ChannelSeries::Extremes e = values.extremes(from, to + 1);
  if (!std::isfinite(e.lowest) || !std::isfinite(e.highest)) return std::nullopt;
  return TrackColouring{&values, e.lowest, e.highest};
}

void drawTrackLegend(QPainter& painter, const QRectF& target, const TrackColouring& colouring) {
  painter.save();
  const QFont font = mapNoteFont(painter, target);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const double pad = metrics.height() / 4;
  const QString high = trackLegendNumber(colouring.high);
  const QString low = trackLegendNumber(colouring.low);
  const double textWidth = std::max(metrics.horizontalAdvance(high), metrics.horizontalAdvance(low));
  const double rampWidth = metrics.height() * 0.8;
  const double rampHeight = metrics.height() * 3;
  const QSizeF size(textWidth + rampWidth + 3 * pad, rampHeight + 2 * metrics.height() + 2 * pad);
  const QRectF box(QPointF(target.right() - size.width(), target.top()), size);
  painter.fillRect(box, QColor(255, 255, 255, 200));
  painter.setPen(Qt::black);
  const double textLeft = box.left() + pad;
  painter.drawText(QRectF(textLeft, box.top() + pad, textWidth, metrics.height()), Qt::AlignRight | Qt::AlignVCenter, high);
  painter.drawText(QRectF(textLeft, box.bottom() - pad - metrics.height(), textWidth, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, low);
  // The ramp runs from the highest band at the top to the lowest at the bottom, beside the texts.
  const QRectF ramp(box.right() - pad - rampWidth, box.top() + pad + metrics.height() / 2, rampWidth,
                    size.height() - 2 * pad - metrics.height());
  const double step = ramp.height() / kTrackColourBands;
  for (int b = 0; b < kTrackColourBands; ++b)
    painter.fillRect(QRectF(ramp.left(), ramp.bottom() - (b + 1) * step, ramp.width(), step), trackBandColour(b));
  painter.restore();
}

QString trackLegendNumber(float value) { return QString::number(double(value), 'g', 6); }

}  // namespace views
