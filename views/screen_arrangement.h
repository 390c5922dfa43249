// The panels of the ticked views placed in pixels: in the main window's client area, or on the
// primary screen for pictures drawn without a window.
#pragma once

#include "panel_layout.h"

#include <QRect>
#include <QSizeF>

class QFont;
class QWidget;

namespace views {

// The strip the open window leaves free below itself on the screen, twips.
inline constexpr double kWindowBottomStrip = 650;

// The screen, in twips, that the panel arithmetic takes for the window `surface` is the client of:
// the window's outer size plus the strip it leaves below itself, so a window placed as designed
// gets the screen's own arrangement. Capped so the views end inside the client area whatever the
// frame and menu bar take.
QSizeF panelAreaTwips(const QWidget& surface);
// The arrangement in an area of `area` twips; the list header is a line of `headerFont`.
PanelArrangement arrangePanelsIn(const QSizeF& area, bool map, bool list, bool graph, const QFont& headerFont);
// The arrangement on the primary screen's available area.
PanelArrangement arrangePanelsOnScreen(bool map, bool list, bool graph, const QFont& headerFont);
// A rectangle in twips as whole pixels.
QRect pixelRect(const TwipsRect& rect);

}  // namespace views
