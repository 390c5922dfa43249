/*
 * Places a hidden window on its owner's screen before showing it, then raises and activates it.
 * The fitting works on outer frames, while Qt's resize() takes the size without the frame, so the
 * border is added before the fit and taken off after it.
 */
#include "owned_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace dialogs {

namespace {
constexpr const char* kPlacedProperty = "ownedWindowPlaced";

QSize borderOf(const QWidget* window) { return window->frameGeometry().size() - window->size(); }
}  // namespace

QRect fitInto(const QRect& frame, const QRect& area) {
  // The size is cut first, so the upper bounds below cannot fall under the lower ones. A frame at
  // left 1800, 400 wide, in an area from 0 to 1920 keeps its width and moves to 1520.
  const int width = std::min(frame.width(), area.width());
  const int height = std::min(frame.height(), area.height());
  const int left = std::clamp(frame.left(), area.left(), area.left() + area.width() - width);
  const int top = std::clamp(frame.top(), area.top(), area.top() + area.height() - height);
  return {left, top, width, height};
}

void showOwnedWindow(QWidget* window) {
  if (!window) return;
  if (!window->isVisible()) {
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    // Before the window manager framed the window once, its frame is taken as its owner's.
    QSize border = borderOf(window);
    if (border.isNull() && owner) border = borderOf(owner);
    QRect outer(window->frameGeometry().topLeft(), window->size() + border);
    // The mark is kept on the window itself, so centring happens once and later showings start
    // from the window's last position.
    if (!window->property(kPlacedProperty).toBool() && owner) {
      outer.moveCenter(owner->frameGeometry().center());
      window->setProperty(kPlacedProperty, true);
    }
    if (screen) {
      const QRect fitted = fitInto(outer, screen->availableGeometry());
      window->resize(fitted.size() - border);
      window->move(fitted.topLeft());  // a top-level window's move places its frame
    }
    window->show();
  }
  window->raise();
  window->activateWindow();
}

}  // namespace dialogs
