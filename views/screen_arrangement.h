// The panels of the ticked views placed on the primary screen, in pixels, as the window places them.
#pragma once

#include "panel_layout.h"

#include <QRect>

class QFont;

namespace views {

// The arrangement on the primary screen's available area; the list header is a line of `headerFont`.
PanelArrangement arrangePanelsOnScreen(bool map, bool list, bool graph, const QFont& headerFont);
// The primary screen's available height in twips.
double screenHeightTwips();
// A rectangle in twips as whole pixels.
QRect pixelRect(const TwipsRect& rect);

}  // namespace views
