// Windows of the main window's own (Statistics, Engine logbook): kept in front of it and shown whole.
#pragma once

#include <QRect>
#include <Qt>

class QWidget;

namespace dialogs {

// A non-modal window the window manager keeps in front of its owner (a plain Qt::Window child is
// no transient of it, and falls behind at every click in the owner), with the usual title buttons.
inline constexpr Qt::WindowFlags kOwnedWindowFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                     Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

// The outer frame `frame` moved into `area`, and shrunk to it where it is larger.
QRect fitInto(const QRect& frame, const QRect& area);

// Shows the window (first over the middle of its owner, later where the user left it), moved and
// shrunk so that its frame lies whole on its owner's screen; brings it forward with the focus.
void showOwnedWindow(QWidget* window);

}  // namespace dialogs
