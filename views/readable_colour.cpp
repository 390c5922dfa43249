/*
 * Measures how far two colours' luminances lie apart, and shifts a text colour towards white or
 * black in steps until it stands out enough from its background. The alpha channel takes no part.
 */
#include "readable_colour.h"

#include <algorithm>
#include <cmath>

namespace views {

namespace {

// Small bold legend text: the ratio asked of large text, well above what black on dark blue has.
constexpr double kReadableRatio = 4.5;

double linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
  return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

QColor mixed(const QColor& from, const QColor& to, double share) {
  auto mix = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
  return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& text, const QColor& background) {
  if (contrastRatio(text, background) >= kReadableRatio) return text;
  const QColor toward = luminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
  // Steps of a twentieth keep as much of the hue as possible. Pure blue on black has a ratio of
  // about 2.4; step 7 gives 4.3, step 8 gives (102, 102, 255) at 4.9 and is returned.
  for (int step = 1; step <= 20; ++step) {
    const QColor shade = mixed(text, toward, step / 20.0);
    if (contrastRatio(shade, background) >= kReadableRatio) return shade;
  }
  return toward;
}

}  // namespace views
