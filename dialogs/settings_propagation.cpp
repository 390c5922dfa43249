/*
 * Carries changed settings from the session to the main window. followSettingChanges() ties the
 * session's three signals to handlers that reach the window only through SettingsHooks, and
 * viewHooks() fills those hooks for the real views. Colours are worked out on a copy of the
 * current ones by the steps in kSteps and then applied together. Where the log is read again, the
 * window selection and the list position are noted first and put back afterwards.
 */
#include "settings_propagation.h"

#include "core/utilities.h"
#include "dialogs/dialog_support.h"
#include "views/gyro_panel.h"
#include "views/log_view_controller.h"
#include "session/log_session.h"
#include "views/window_mode.h"

#include <QWidget>

namespace dialogs {

namespace {

using namespace core::setting;
using Slot = ColourSlot;
constexpr ColourRole B = ColourRole::Background;
constexpr ColourRole F = ColourRole::Foreground;

// Steps that end in the same field read the same setting, so their order does not show in the
// result; given different settings, the last one would win. MarcFinestra and Finestra take the
// graph's foreground setting even for their background role. The colours depend on setting and
// slot alone, not on element or role. The count must match kColourStepCount: a missing row would
// leave a zeroed step at the end.
constexpr std::array<ColourStep, kColourStepCount> kSteps{{
    {"Entrada", B, ColorBBackGround, Slot::WindowBack},
    {"Entrada", F, ColorFBackGround, Slot::WindowFore},
    {"Eti_Llista", B, ColorBBackGround, Slot::HeaderBack},
    {"Eti_Llista", F, ColorFBackGround, Slot::HeaderFore},
    {"Panel", B, ColorBBackGround, Slot::SideBack},
    {"Panel", F, ColorFBackGround, Slot::SideFore},
    {"Mapa", B, ColorBMapPanel, Slot::MapBack},
    {"Mapa", F, ColorFMapPanel, Slot::MapFore},
    {"Titol", F, ColorFBackGround, Slot::TitleFore},
    {"Llista", B, ColorBListPanel, Slot::ListBack},
    {"Llista", F, ColorFListPanel, Slot::ListFore},
    {"Grafic", B, ColorBGraphicPanel, Slot::GraphBack},
    {"Grafic", F, ColorFGraphicPanel, Slot::GraphFore},
    {"Tapete", B, ColorBGraphicPanel, Slot::SurfaceBack},
    {"Tapete", F, ColorFGraphicPanel, Slot::SurfaceFore},
    {"MarcFinestra", B, ColorFGraphicPanel, Slot::FramesFace},
    {"Finestra", B, ColorFGraphicPanel, Slot::ShadingFill},
    {"Finestra", F, ColorFGraphicPanel, Slot::ShadingBorder},
    {"Linia", F, ColorFPointer, Slot::Pointer},
    {"PanelInfo", B, ColorBGraphicPanel, Slot::InfoBack},
    {"Giro", B, ColorBGyro, Slot::GyroBack},
    {"Giro", F, ColorFGyro, Slot::GyroFore},
}};

// The panels share colours the steps set one by one: the window, its list header and its side
// column take the main background and foreground; the graph panel, its surface, frames, shading
// and legend take the graph's.
QColor& slotColour(MainWindowColours& c, Slot slot) {
  views::PanelColours& p = c.panels;
  switch (slot) {
    case Slot::WindowBack:
    case Slot::HeaderBack:
    case Slot::SideBack: return p.background;
    case Slot::WindowFore:
    case Slot::HeaderFore:
    case Slot::SideFore: return p.foreground;
    case Slot::MapBack: return p.mapBackground;
    case Slot::MapFore: return p.mapForeground;
    case Slot::TitleFore: return c.titleText;
    case Slot::ListBack: return p.listBackground;
    case Slot::ListFore: return p.listForeground;
    case Slot::GraphBack:
    case Slot::SurfaceBack:
    case Slot::InfoBack: return p.graphBackground;
    case Slot::GraphFore:
    case Slot::SurfaceFore:
    case Slot::FramesFace:
    case Slot::ShadingFill:
    case Slot::ShadingBorder: return p.graphForeground;
    case Slot::Pointer: return p.pointer;
    case Slot::GyroBack: return c.gyroBackground;
    case Slot::GyroFore: return c.gyroForeground;
  }
  // Reached only by a value outside the enumeration; a new slot needs its own case above, or its
  // step would recolour the title.
  return c.titleText;
}

void applyToWindow(QWidget* window, views::LogViewController& views, views::GyroPanel* gyro) {
  // The colours in use are read before any is set. They are the starting point for skipped steps,
  // and a Qt child widget can inherit palette colours from its window, so the title read later
  // might already show the new foreground.
  MainWindowColours current;
  current.panels = views.colours();
  if (gyro) {
    current.gyroBackground = gyro->background();
    current.gyroForeground = gyro->foreground();
  }
  if (QWidget* titol = window ? window->findChild<QWidget*>(QStringLiteral("Titol")) : nullptr)
    current.titleText = titol->palette().color(QPalette::WindowText);
  const MainWindowColours c = coloursFromSettings(current);
  if (window) {
    setBackground(window, c.panels.background);
    setTextColour(window, c.panels.foreground);
  }
  views.applyColours(c.panels);
  if (QWidget* titol = window ? window->findChild<QWidget*>(QStringLiteral("Titol")) : nullptr)
    setTextColour(titol, c.titleText);
  if (gyro) gyro->setColours(c.gyroBackground, c.gyroForeground);
}

std::optional<Selection> keptSelection(const SettingsHooks& hooks) {
  return hooks.windowSelection ? hooks.windowSelection() : std::nullopt;
}

// A selection that starts at row 0 is left where the reload put the frames.
void restoreSelection(const SettingsHooks& hooks, const std::optional<Selection>& kept) {
  // Both ends must be at least 1: rows 5 to 40 are put back, rows 0 to 40 are not. Nothing was
  // kept when window mode was off.
  if (!kept || kept->start < 1 || kept->end < 1) return;
  if (hooks.restoreWindowSelection) hooks.restoreWindowSelection(*kept);
}

// Notes the list position now and returns the step that restores it. Without a hook, or when the
// hook returns an empty function, the step does nothing, so callers can run it unchecked.
std::function<void()> holdListPlace(const SettingsHooks& hooks) {
  if (hooks.holdListPlace)
    if (std::function<void()> restore = hooks.holdListPlace()) return restore;
  return [] {};
}

void onFilters(const session::LogSession& session, const SettingsHooks& hooks) {
  if (session.isOpen()) {
    // Both are taken before the panels move and the log is reloaded, since those steps may change
    // them. The list position goes back last, so restoring the selection cannot override it.
    const std::optional<Selection> kept = keptSelection(hooks);
    const std::function<void()> restoreListPlace = holdListPlace(hooks);
    if (hooks.arrangePanels) hooks.arrangePanels();
    if (hooks.reloadLog) hooks.reloadLog();
    restoreSelection(hooks, kept);
    restoreListPlace();
  }
  // Done with or without an open log.
  enableAndActivate(hooks.window);
}

void onColours(const session::LogSession& session, const SettingsHooks& hooks) {
  // The colours are applied even when no log is open; only the reload and the restoring depend on
  // one.
  if (hooks.applyColours) hooks.applyColours();
  if (!session.isOpen()) return;
  const std::optional<Selection> kept = keptSelection(hooks);
  // During start-up the log is not read again and the list position is left alone; only the
  // selection is put back.
  const bool startingUp = hooks.startingUp && hooks.startingUp();
  if (startingUp) {
    restoreSelection(hooks, kept);
    return;
  }
  const std::function<void()> restoreListPlace = holdListPlace(hooks);
  if (hooks.reloadLog) hooks.reloadLog();
  restoreSelection(hooks, kept);
  restoreListPlace();
}

}  // namespace

const std::array<ColourStep, kColourStepCount>& colourSteps() { return kSteps; }

std::optional<QColor> stepColour(const ColourStep& step) { return settingColour(step.setting); }

MainWindowColours coloursFromSettings(const MainWindowColours& current) {
  MainWindowColours c = current;
  // A step without a usable colour leaves its field as it was, unless another step sharing that
  // field sets it.
  for (const ColourStep& step : kSteps)
    if (const std::optional<QColor> colour = stepColour(step)) slotColour(c, step.slot) = *colour;
  return c;
}

// The hooks hold the views by reference and the window and gyro panel as plain pointers, owning
// none of them, so these must live as long as the hooks can be called. A null window or gyro panel
// is allowed: applying the colours skips it.
SettingsHooks viewHooks(QWidget* window, views::LogViewController& views, views::GyroPanel* gyro,
                        std::function<void()> applyLanguage) {
  SettingsHooks h;
  h.window = window;
  h.startingUp = [&views] { return views.startingUp(); };
  h.applyLanguage = std::move(applyLanguage);
  h.applyColours = [window, &views, gyro] { applyToWindow(window, views, gyro); };
  h.arrangePanels = [&views] { views.arrangePanels(); };
  h.reloadLog = [&views] { views.reload(); };
  h.holdListPlace = [&views]() -> std::function<void()> {
    // The place is copied into the returned step, so it stays as it was at this call whatever the
    // reload does to the list.
    const views::LogViewController::ListPlace place = views.listPlace();
    return [&views, place] { views.restoreListPlace(place); };
  };
  h.windowSelection = [&views]() -> std::optional<Selection> {
    if (!views.windowMode()->isOn()) return std::nullopt;
    const views::RowSpan rows = views.windowMode()->selectionRows();
    return Selection{rows.first, rows.last};
  };
  h.restoreWindowSelection = [&views](Selection s) { views.windowMode()->restoreSelection(s.start, s.end); };
  return h;
}

void followSettingChanges(session::LogSession& session, const SettingsHooks& hooks) {
  session::LogSession* s = &session;
  // Each connection keeps its own copy of the hooks, so the caller's object may go. With the
  // session as both sender and receiver, a signal emitted on its own thread runs the handler
  // before the emit returns. Calling this function twice for one session would connect twice and
  // read the log again twice for each change.
  QObject::connect(s, &session::LogSession::filtersChanged, s, [s, hooks] { onFilters(*s, hooks); });
  QObject::connect(s, &session::LogSession::coloursChanged, s, [s, hooks] { onColours(*s, hooks); });
  QObject::connect(s, &session::LogSession::languageChanged, s, [hooks] {
    if (hooks.applyLanguage) hooks.applyLanguage();
  });
}

}  // namespace dialogs
