/*
 * Keeps one window pointer for the whole process, which empties itself when that window is
 * destroyed.
 */
#include "dialog_owner.h"

#include <QWidget>

namespace platform {

namespace {
QPointer<QWidget>& owner() {
  static QPointer<QWidget> window;
  return window;
}
}  // namespace

void setDialogOwner(QWidget* window) { owner() = window ? window->window() : nullptr; }

QWidget* dialogOwner() { return owner().data(); }

}  // namespace platform
