// The colours of the main window's panels, as the settings propagation hands them to the views.
#pragma once

#include <QColor>

namespace views {

// Defaults are the settings' defaults: black backgrounds, green foregrounds.
struct PanelColours {
  QColor background{Qt::black};  // window, list header, left column
  QColor foreground{0, 255, 0};
  QColor mapBackground{Qt::black};
  QColor mapForeground{0, 255, 0};  // the track
  QColor listBackground{Qt::black};
  QColor listForeground{0, 255, 0};
  QColor graphBackground{Qt::black};  // graph panel, surface and legend
  QColor graphForeground{0, 255, 0};  // frames and shading too
  QColor pointer{0, 255, 0};          // `Linia`
};

}  // namespace views
