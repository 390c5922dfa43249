// The View menu's items for the movable map and the playback pace, with their texts in four languages.
#pragma once

#include <QAction>
#include <QMenu>
#include <array>

namespace views {

struct MapPlayMenus {
  QAction* wholeTrack = nullptr;     // `M_MapWhole`: the map back to the whole track
  QMenu* speed = nullptr;            // `M_PlaySpeed`
  std::array<QAction*, 6> speeds{};  // `M_PlaySpeed(i)`: the paces of kPlaySpeeds
};

// Adds the items at the end of the View menu (nothing without a menu).
MapPlayMenus addMapPlayMenus(QMenu* view);
// Their texts in the current language.
void setMapPlayMenuTexts(const MapPlayMenus& menus);
// The same for the items found by name under `root` (the main window, on a change of language).
void setMapPlayMenuTexts(const QObject& root);

}  // namespace views
