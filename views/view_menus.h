// The main window's menu items that the views switch and follow.
#pragma once

#include <QAction>
#include <QMenu>
#include <array>

namespace views {

struct ViewMenus {
  std::array<QAction*, 3> viewSel{};  // `M_ViewSel`: map, list, graph
  std::array<QAction*, 3> print{};    // `M_QPrint`: map, list, graph
  std::array<QAction*, 2> win{};      // `M_Win`: normal graph, window mode
  QMenu* ocult = nullptr;             // the map's pop-up
  QAction* pintaPunt = nullptr;       // its one command
  QMenu* view = nullptr;              // `M_View`: the map and playback items are added to it
};

}  // namespace views
