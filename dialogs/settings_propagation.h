// The signal `Remot`: what each keyword makes the main window re-read, applied at once inside the writer's step.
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
class SignalLabel;
}  // namespace views

namespace dialogs {

// Every colour "COLORS" puts on the main window.
struct MainWindowColours {
  views::PanelColours panels;
  QColor titleText{0, 255, 0};
  QColor gyroBackground{Qt::black};
  QColor gyroForeground{0, 255, 0};
};

enum class ColourRole { Background, Foreground };
// Which colour of the main window a step sets.
enum class ColourSlot {
  WindowBack, WindowFore, HeaderBack, HeaderFore, SideBack, SideFore, MapBack, MapFore, TitleFore, ListBack,
  ListFore, GraphBack, GraphFore, SurfaceBack, SurfaceFore, FramesFace, ShadingFill, ShadingBorder, Pointer,
  InfoBack, GyroBack, GyroFore,
};
struct ColourStep {
  const char* element;  // object name of the element
  ColourRole role;
  core::Setting setting;
  ColourSlot slot;
};
inline constexpr int kColourStepCount = 22;
// The steps of "COLORS", in the order they are applied.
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

// What the handler needs of the main window.
struct RemotHooks {
  QWidget* window = nullptr;                                  // `Entrada`, holding `Titol`
  std::function<bool()> startingUp;                           // FormLoading
  std::function<void()> applyLanguage;                        // ApplyLanguage
  std::function<void()> applyColours;                         // the 22 steps
  std::function<void()> arrangePanels;                        // ArrangePanels
  std::function<void()> reloadLog;                            // LoadLog with the caption of `Titol`
  std::function<std::optional<Selection>()> windowSelection;  // nothing when window mode is off
  // Frames and shaded areas back at the rows, and the map redrawn for them when its view is on.
  std::function<void(Selection)> restoreWindowSelection;
};

// The hooks on the main window's views; `applyLanguage` comes from the main window itself.
RemotHooks viewHooks(QWidget* window, views::LogViewController& views, views::GyroPanel* gyro,
                     std::function<void()> applyLanguage);

// The signal handler: acts on the caption of `remot`, then clears it. A caption that is empty
// after trimming does nothing; one that is no keyword is only cleared.
void handleRemot(views::SignalLabel& remot, const RemotHooks& hooks);

}  // namespace dialogs
