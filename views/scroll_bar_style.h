// Scroll bars drawn in the panels' own two colours, so they sit quietly on the dark panels.
#pragma once

#include <QColor>
#include <QRect>

class QPainter;
class QScrollBar;

namespace views {

// How thick the styled bars are, in pixels (a horizontal bar's height, a vertical one's width).
inline constexpr int kScrollBarThickness = 14;

// Gives the bar the panels' look in these colours: the bar paints itself with paintScrollBar, and
// its handle is where that function draws it.
void styleScrollBar(QScrollBar* bar, const QColor& background, const QColor& foreground);

// Where a bar stands: its range, its value and how much of the range a page shows.
struct ScrollBarPosition {
  int minimum = 0;
  int maximum = 0;
  int value = 0;
  int pageStep = 1;
  bool upsideDown = false;  // the minimum at the bar's far end
};

// The handle's place in a bar, its margin included (what a press on it grabs).
QRect scrollBarHandleRect(const QRect& bar, Qt::Orientation orientation, const ScrollBarPosition& position);

// The bar as the window shows it, on screen and in pictures drawn without widgets.
void paintScrollBar(QPainter& painter, const QRect& bar, Qt::Orientation orientation, const ScrollBarPosition& position,
                    const QColor& background, const QColor& foreground, bool handleHovered = false);

}  // namespace views
