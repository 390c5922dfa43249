/*
 * Builds the graph's surface, scroll bar and two buttons as children of one widget and places them
 * by hand, without a Qt layout. Every resize recomputes the geometry from the panel's size,
 * through static functions that need no panel. Colours set on the panel are passed on to all the
 * children.
 */
#include "graph_panel.h"

#include "button_faces.h"
#include "core/twips.h"
#include "core/utilities.h"
#include "face_button.h"
#include "graph_surface.h"
#include "scroll_bar_style.h"

#include <QScrollBar>
#include <algorithm>

namespace views {

GraphPanel::GraphPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Grafic"));
  // Without this the panel would not paint the Window colour that setColours puts in its palette.
  setAutoFillBackground(true);
  m_surface = new GraphSurface(this);
  m_scroll = new QScrollBar(Qt::Horizontal, this);
  m_scroll->setObjectName(QStringLiteral("HScroll1"));
  m_scroll->setRange(0, 0);

  m_reguardar = new FaceButton(QStringLiteral("Reguardar"), this);
  m_reguardar->setIconSize(QSize(18, 18));
  m_reguardar->hide();
  m_zoom = new FaceButton(QStringLiteral("LoZoom"), this);
  m_zoom->setText(QStringLiteral("Zoom IN"));
  m_zoom->hide();
  QFont small = m_zoom->font();
  // One point smaller, but at least 7: 9 gives 8. A font sized in pixels reports -1 and so gets 7
  // too.
  small.setPointSizeF(std::max(small.pointSizeF() - 1, 7.0));
  small.setBold(true);
  m_zoom->setFont(small);
  // Has to come after the children are created, since it uses all four.
  setColours(Qt::black, QColor(0, 255, 0), QColor(0, 255, 0));
}

void GraphPanel::setRowRange(int rowCount) {
  // An empty log gives the range 0..0, not one ending at -1.
  const int last = std::max(rowCount - 1, 0);
  m_scroll->setRange(0, last);
  m_scroll->setPageStep(pageStepFor(rowCount));
  m_scroll->setSingleStep(1);
}

void GraphPanel::setColours(const QColor& background, const QColor& foreground, const QColor& pointer) {
  QPalette p = palette();
  p.setColor(QPalette::Window, background);
  p.setColor(QPalette::WindowText, foreground);
  setPalette(p);
  m_surface->setColours(background, foreground, pointer);
  styleScrollBar(m_scroll, background, foreground);
  for (FaceButton* b : {m_reguardar, m_zoom}) {
    b->setBackColour(background);
    b->setForeColour(foreground);
  }
  // The icon is drawn in the foreground colour, so it is made anew on each change.
  m_reguardar->setIcon(saveFace(foreground));
}

void GraphPanel::resizeEvent(QResizeEvent*) { layoutChildren(); }

// 101 rows give a page of 10; an empty log gives -0.1, which is raised to 1.
int GraphPanel::pageStepFor(int rowCount) { return std::max(int(core::roundHalfEven(double(rowCount - 1) / 10)), 1); }

QRect GraphPanel::scrollBarRectFor(const QSize& panel, int scrollBarHeight) {
  const double width = core::pixelsToTwips(panel.width());
  const double height = core::pixelsToTwips(panel.height());
  const double scrollHeight = core::pixelsToTwips(scrollBarHeight);
  return QRect(0, core::twipsToPx(height - scrollHeight - 50), core::twipsToPx(width - 50),
               core::twipsToPx(scrollHeight));
}

// The surface stops 20 twips above the scroll bar: with a panel of 6000 and a bar of 255, it ends
// at 5675 and the bar starts at 5695. Both must take the same bar height, or they would overlap or
// drift apart.
QRect GraphPanel::surfaceRectFor(const QSize& panel, int scrollBarHeight) {
  const double width = core::pixelsToTwips(panel.width());
  const double height = core::pixelsToTwips(panel.height());
  const double scrollHeight = core::pixelsToTwips(scrollBarHeight);
  return QRect(0, 0, core::twipsToPx(width - 100), core::twipsToPx(height - scrollHeight - 70));
}

void GraphPanel::layoutChildren() {
  // The layout's rule in twips: the scroll bar along the bottom, the surface above it, the
  // two buttons in the top corners with the same margin.
  m_scroll->setGeometry(scrollBarRectFor(size(), m_scroll->sizeHint().height()));
  m_surface->setGeometry(surfaceRectFor(size(), m_scroll->sizeHint().height()));
  const int buttonWidth = core::twipsToPx(kButtonWidthTwips);
  const int buttonHeight = core::twipsToPx(kButtonHeightTwips);
  m_reguardar->setGeometry(core::twipsToPx(kSaveLeftTwips), core::twipsToPx(kSaveTopTwips), buttonWidth, buttonHeight);
  // Wide enough for "Zoom OUT" in the user's font, mirroring the save button's margin.
  const int zoomWidth = std::max(buttonWidth, m_zoom->fontMetrics().horizontalAdvance(QStringLiteral("Zoom OUT")) + 12);
  // The left edge is worked out from the right one, so a wider button grows inwards and keeps its
  // margin.
  m_zoom->setGeometry(this->width() - zoomWidth - core::twipsToPx(kSaveLeftTwips), core::twipsToPx(kSaveTopTwips),
                      zoomWidth, buttonHeight);
  // Both buttons lie over the surface and would be hidden if it came above them.
  m_reguardar->raise();
  m_zoom->raise();
}

}  // namespace views
