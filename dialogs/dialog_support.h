// What the program's own forms share: centring, owning and placing windows, colours and the dark look.
#pragma once

#include "core/setting_names.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace dialogs {

// Centres a window on the screen it is on (the primary screen before it is shown).
void centreOnScreen(QWidget* window);
// Makes `owner`'s window the transient parent of the top-level `dialog`: the window manager keeps
// the dialog in front of it, while disabling the owner (the dialog is no child of it) leaves the
// dialog usable.
void ownBy(QWidget* dialog, QWidget* owner);
// Places a top-level window's outer frame (title bar and borders included) on `outer`; the client
// area is what the frame leaves. Before the window manager has framed it, the frame is taken as none.
void placeFrame(QWidget* window, const QRect& outer);

// A colour setting read as a number and converted to a 32-bit colour number; nothing when the
// text holds a number out of that range.
std::optional<QColor> settingColour(const QString& name, const QString& defaultValue);
inline std::optional<QColor> settingColour(const core::Setting& s) {
  return settingColour(QString::fromLatin1(s.name), QString::fromLatin1(s.defaultValue));
}
// A column table colour text (colour number as decimal text) as a colour; nothing when out of range.
std::optional<QColor> colourText(const QString& text);

// Background (and its lighter text) of a control or window.
void setBackground(QWidget* widget, const QColor& colour);
void setTextColour(QWidget* widget, const QColor& colour);

// The settings dialog's look: black surfaces, pale yellow captions and texts. Call it once the
// controls exist.
inline constexpr unsigned kPaleYellow = 12648447;
void applyDarkLook(QWidget* window);

// Blocks a window while a dialog works on what it shows. A main window (one with a menu bar)
// keeps its About item, its message boxes and its look: only its panels, child windows and other
// menu items are disabled. Any other window is disabled whole.
void blockInput(QWidget* window);
bool inputBlocked(const QWidget* window);
// Enables a window again and brings it to the front with the focus.
void enableAndActivate(QWidget* window);

}  // namespace dialogs

namespace dialogs {
// Window heights the forms compute include the title bar and borders; the client area is this much less.
inline constexpr int kTitleBarTwips = 390;
}  // namespace dialogs
