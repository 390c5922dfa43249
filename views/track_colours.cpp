/*
 * Draws the track's colour scale as a legend and converts the analysis colours to Qt ones. All
 * sizes derive from the height of the map's note font, so the legend scales with the target it is
 * drawn on, whether screen or print.
 */
#include "track_colours.h"

#include "map_renderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace views {

QColor trackBandColour(int band) {
  const analysis::RgbColour c = analysis::trackBandColour(band);
  return QColor(c.red, c.green, c.blue);
}

void drawTrackLegend(QPainter& painter, const QRectF& target, const analysis::TrackColouring& colouring) {
  painter.save();
  const QFont font = mapNoteFont(painter, target);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const double pad = metrics.height() / 4;
  const QString high = analysis::trackLegendNumber(colouring.high);
  const QString low = analysis::trackLegendNumber(colouring.low);
  // The wider number sets the column, so both can be right-aligned against the ramp.
  const double textWidth = std::max(metrics.horizontalAdvance(high), metrics.horizontalAdvance(low));
  const double rampWidth = metrics.height() * 0.8;
  const double rampHeight = metrics.height() * 3;
  // Three pads across: left, between text and ramp, right. With a line height of 16 the pad is 4
  // and the box 48 + 32 + 8 = 88 high.
  const QSizeF size(textWidth + rampWidth + 3 * pad, rampHeight + 2 * metrics.height() + 2 * pad);
  const QRectF box(QPointF(target.right() - size.width(), target.top()), size);
  painter.fillRect(box, QColor(255, 255, 255, 200));
  painter.setPen(Qt::black);
  const double textLeft = box.left() + pad;
  painter.drawText(QRectF(textLeft, box.top() + pad, textWidth, metrics.height()), Qt::AlignRight | Qt::AlignVCenter,
                   high);
  painter.drawText(QRectF(textLeft, box.bottom() - pad - metrics.height(), textWidth, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, low);
  // The ramp runs from the highest band at the top to the lowest at the bottom, beside the texts.
  const QRectF ramp(box.right() - pad - rampWidth, box.top() + pad + metrics.height() / 2, rampWidth,
                    size.height() - 2 * pad - metrics.height());
  const double step = ramp.height() / analysis::kTrackColourBands;
  // Band 0 sits on the ramp's bottom edge, so band b has its top b + 1 steps above it.
  for (int b = 0; b < analysis::kTrackColourBands; ++b)
    painter.fillRect(QRectF(ramp.left(), ramp.bottom() - (b + 1) * step, ramp.width(), step), trackBandColour(b));
  painter.restore();
}

}  // namespace views
