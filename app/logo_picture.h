// The program's logo, painted in code so it stays sharp at any device pixel ratio.
#pragma once

#include <QImage>
#include <QPixmap>

namespace app {

inline constexpr int kLogoWidth = 560;
inline constexpr int kLogoHeight = 340;

QPixmap logoPicture(qreal devicePixelRatio = 1.0);

// The program's icon: the jet and its turbine rings from the logo, size x size pixels.
QImage logoIcon(int size);

}  // namespace app
