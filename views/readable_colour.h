// Text colours kept readable on their background: a dark blue name on a black legend is lightened.
#pragma once

#include <QColor>

namespace views {

// The WCAG contrast ratio of two colours (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);

// `text` itself when it stands out from `background` well enough, else the nearest shade of it
// (mixed with white on a dark background, with black on a light one) that does. For the texts
// that name a channel; the curves keep the colour as set.
QColor readableOn(const QColor& text, const QColor& background);

}  // namespace views
