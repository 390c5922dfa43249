// The track colouring's ramp as the painters draw it: its band colours, and its legend.
#pragma once

#include "analysis/track_colouring.h"

#include <QColor>

class QPainter;
class QRectF;

namespace views {

// The colour of band 0 (lowest) .. analysis::kTrackColourBands - 1 (highest).
QColor trackBandColour(int band);

// The legend in the top right corner of the target: the ramp, the highest value over it and the
// lowest under it, on a light box.
void drawTrackLegend(QPainter& painter, const QRectF& target, const analysis::TrackColouring& colouring);

}  // namespace views
