// Twips (1/1440 inch) to logical pixels and back: 15 twips per pixel at 96 dpi.
#pragma once

#include <cmath>

namespace core {

inline constexpr double kTwipsPerPixel = 15.0;

constexpr double twipsToPixels(double twips) { return twips / kTwipsPerPixel; }
constexpr double pixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }
inline int twipsToPx(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

}  // namespace core
