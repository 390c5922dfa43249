// Scroll bars drawn in the panels' own two colours, so they sit quietly on the dark panels.
#pragma once

#include <QColor>

class QPainter;
class QRect;
class QScrollBar;

namespace views {

// How thick the styled bars are, in pixels (a horizontal bar's height).
inline constexpr int kScrollBarThickness = 14;

void styleScrollBar(QScrollBar* bar, const QColor& background, const QColor& foreground);

// Where a bar stands: its range, its value and how much of the range a page shows.
struct ScrollBarPosition {
  int minimum = 0;
  int maximum = 0;
  int value = 0;
  int pageStep = 1;
};

// A horizontal bar painted as styleScrollBar's style sheet shows it, for pictures drawn without
// widgets (a style sheet needs a widget application).
void paintHorizontalScrollBar(QPainter& painter, const QRect& bar, const ScrollBarPosition& position,
                              const QColor& background, const QColor& foreground);

}  // namespace views
