// What the main window re-reads when the session says that filters, colours or the language changed.
#pragma once

#include "core/setting_names.h"
#include "views/panel_colours.h"

#include <QColor>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace views {
class GyroPanel;
class LogViewController;
}  // namespace views

namespace session {
class LogSession;
}  // namespace session

namespace dialogs {

// Every colour a change of colours puts on the main window.
struct MainWindowColours {
  views::PanelColours panels;
  QColor titleText{0, 255, 0};
  QColor gyroBackground{Qt::black};
  QColor gyroForeground{0, 255, 0};
};

enum class ColourRole { Background, Foreground };
// Which colour of the main window a step sets.
enum class ColourSlot {
  WindowBack,
  WindowFore,
  HeaderBack,
  HeaderFore,
  SideBack,
  SideFore,
  MapBack,
  MapFore,
  TitleFore,
  ListBack,
  ListFore,
  GraphBack,
  GraphFore,
  SurfaceBack,
  SurfaceFore,
  FramesFace,
  ShadingFill,
  ShadingBorder,
  Pointer,
  InfoBack,
  GyroBack,
  GyroFore,
};
struct ColourStep {
  const char* element;  // object name of the element
  ColourRole role;
  core::Setting setting;
  ColourSlot slot;
};
inline constexpr int kColourStepCount = 22;
// The steps of a change of colours, in the order they are applied.
const std::array<ColourStep, kColourStepCount>& colourSteps();

// One step's colour: the setting read as a number and made a 32-bit colour number; nothing when
// that number does not fit (the step is skipped).
std::optional<QColor> stepColour(const ColourStep& step);
// The colours the steps give, starting from the current ones (a skipped step keeps its colour).
MainWindowColours coloursFromSettings(const MainWindowColours& current);

// Window selection as whole rows (both frames rounded down).
struct Selection {
  int start = 0;
  int end = 0;
};

// What the followers need of the main window.
struct SettingsHooks {
  QWidget* window = nullptr;            // `Entrada`
  std::function<bool()> startingUp;     // the window is starting up
  std::function<void()> applyLanguage;  // ApplyLanguage
  std::function<void()> applyColours;   // the 22 steps
  std::function<void()> arrangePanels;  // ArrangePanels
  std::function<void()> reloadLog;      // the open log read again
  // Notes where the user is in the list; the returned step puts the user back there.
  std::function<std::function<void()>()> holdListPlace;
  std::function<std::optional<Selection>()> windowSelection;  // nothing when window mode is off
  // Frames and shaded areas back at the rows, and the map redrawn for them when its view is on.
  std::function<void(Selection)> restoreWindowSelection;
};

// The hooks on the main window's views; `applyLanguage` comes from the main window itself.
SettingsHooks viewHooks(QWidget* window, views::LogViewController& views, views::GyroPanel* gyro,
                        std::function<void()> applyLanguage);

// Makes the main window follow the session's changes, at once inside the step that tells them:
// filters (panels arranged and the log read again, the window selection kept, the window
// enabled), colours (the steps applied, the log read again unless starting up, the selection
// kept) and the language.
void followSettingChanges(session::LogSession& session, const SettingsHooks& hooks);

}  // namespace dialogs
