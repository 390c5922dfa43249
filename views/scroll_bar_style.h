// Scroll bars drawn in the panels' own two colours, so they sit quietly on the dark panels.
#pragma once

#include <QColor>

class QScrollBar;

namespace views {

// How thick the styled bars are, in pixels (a horizontal bar's height).
inline constexpr int kScrollBarThickness = 14;

void styleScrollBar(QScrollBar* bar, const QColor& background, const QColor& foreground);

}  // namespace views
