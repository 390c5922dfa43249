// The program's logo, painted in code so it stays sharp at any device pixel ratio.
#pragma once

#include <QPixmap>

namespace app {

inline constexpr int kLogoWidth = 560;
inline constexpr int kLogoHeight = 340;

QPixmap logoPicture(qreal devicePixelRatio = 1.0);

}  // namespace app
