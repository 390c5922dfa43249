#include "screen_arrangement.h"

#include "core/twips.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace views {

PanelArrangement arrangePanelsOnScreen(bool map, bool list, bool graph, const QFont& headerFont) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const double W = core::pixelsToTwips(screen.width());
  const double H = screenHeightTwips();
  const double headerHeight = core::pixelsToTwips(QFontMetrics(headerFont).height() + 2);
  return arrangePanelsFor(W, H, map, list, graph, headerHeight);
}

double screenHeightTwips() { return core::pixelsToTwips(QGuiApplication::primaryScreen()->availableGeometry().height()); }

QRect pixelRect(const TwipsRect& r) {
  return QRect(core::twipsToPx(r.left), core::twipsToPx(r.top), core::twipsToPx(r.width), core::twipsToPx(r.height));
}

}  // namespace views
