/*
 * Turns window and screen sizes from pixels into twips, has the panel arithmetic place the ticked
 * views there, and turns its rectangles back into pixels. The window and the screen variants both
 * end in arrangePanelsIn, so they differ only in the area they start from.
 */
#include "screen_arrangement.h"

#include "core/twips.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace views {

namespace {
// The views end 90 twips short of the area's right edge (the arithmetic's width less its margins).
constexpr double kRightMargin = 100 - 10;
}  // namespace

QSizeF panelAreaTwips(const QWidget& surface) {
  const QWidget* window = surface.window();
  const QSize outer = window->frameGeometry().size();
  // The smaller width wins. With an outer width of 16000 twips and a client width of 15800, 15890
  // is taken, and views ending 90 short of it finish at the client's edge.
  const double width =
      std::min(core::pixelsToTwips(outer.width()), core::pixelsToTwips(surface.width()) + kRightMargin);
  // The strip as the window leaves it: whole pixels.
  const double height = std::min(core::pixelsToTwips(outer.height() + core::twipsToPx(kWindowBottomStrip)),
                                 core::pixelsToTwips(surface.height()) + kBottomReserve);
  return {width, height};
}

PanelArrangement arrangePanelsIn(const QSizeF& area, bool map, bool list, bool graph, const QFont& headerFont) {
  // Font metrics are in pixels, so the line and its two spare pixels are converted before the
  // twips arithmetic.
  const double headerHeight = core::pixelsToTwips(QFontMetrics(headerFont).height() + 2);
  return arrangePanelsFor(area.width(), area.height(), map, list, graph, headerHeight);
}

PanelArrangement arrangePanelsOnScreen(bool map, bool list, bool graph, const QFont& headerFont) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  return arrangePanelsIn(QSizeF(core::pixelsToTwips(screen.width()), core::pixelsToTwips(screen.height())), map, list,
                         graph, headerFont);
}

QRect pixelRect(const TwipsRect& r) {
  return QRect(core::twipsToPx(r.left), core::twipsToPx(r.top), core::twipsToPx(r.width), core::twipsToPx(r.height));
}

}  // namespace views
