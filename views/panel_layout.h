// Where the view panels and the left column go for the ticked views: pure arithmetic in twips.
#pragma once

#include <cstdint>

namespace views {

struct TwipsRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  double bottom() const { return top + height; }
};

inline constexpr double kLeftColumnWidth = 1740;  // `Panel`
inline constexpr double kLeftColumnTop = 0;
// The views end this far above the bottom of the screen; the left column ends there too.
inline constexpr double kBottomReserve = 1400;

// The arrangement number of the three view checks: 0 all, 1 map+list, 2 map+graph,
// 3 list+graph, 4 map, 5 list, 6 graph, 7 none.
std::int16_t layoutFor(bool map, bool list, bool graph);

struct PanelArrangement {
  std::int16_t layout = 7;
  bool mapShown = false;
  bool listShown = false;
  bool listHeaderShown = false;
  bool graphShown = false;
  // Only the rectangles of the shown panels are meaningful; the others keep their place.
  TwipsRect map{};
  TwipsRect header{};
  TwipsRect list{};
  TwipsRect graph{};
};

// Sizes the panels on a screen of W x H twips; the list header keeps its own height.
PanelArrangement arrangePanelsFor(double screenWidth, double screenHeight, bool map, bool list, bool graph,
                                  double headerHeight, double leftColumnWidth = kLeftColumnWidth);

// Height of the left column on a screen H twips high: it ends where the views end.
double leftColumnHeight(double screenHeight);

// Height of the legend panel holding k channel labels (label k's top plus label 0's top).
double legendHeight(int drawnChannels);
inline constexpr double kLegendLabelLeft = 30;
inline constexpr double kLegendLabelTop = 60;
inline constexpr double kLegendLabelPitch = 234;
inline constexpr double kLegendLabelWidth = 1500;
inline constexpr double kLegendLabelHeight = 255;

struct LeftColumnInput {
  std::int16_t layout = 7;
  double panelHeight = 0;    // `Panel`
  double infoHeight = 0;     // `PanelInfo`, sized by the legend
  double buttonsHeight = 0;  // `Panelillo2`
  double windowHeight = 0;   // `Panelillo3`
  double mapHeight = 0;
  double graphTop = 0;
};

struct LeftColumnPlacement {
  double infoTop = 0;
  double buttonsTop = 0;
  double windowTop = 0;
  bool infoShown = false;
  bool buttonsShown = false;
  bool windowShown = false;
};

// The legend, export/playback and window-mode panels for the arrangement (the view check
// boxes are always shown).
LeftColumnPlacement placeLeftColumn(const LeftColumnInput& in);

}  // namespace views
