// Scroll bars drawn in the panels' own two colours, so they sit quietly on the dark panels.
#pragma once

#include <QColor>

class QScrollBar;

namespace views {

void styleScrollBar(QScrollBar* bar, const QColor& background, const QColor& foreground);

}  // namespace views
