/*
 * Gives a scroll bar its own proxy style, which paints the bar in two colours and answers where
 * its parts are. Painting, hit testing and part rectangles all take the handle from
 * scrollBarHandleRect, so what is drawn and what a press grabs stay together. The same painting
 * function needs only a painter, a rectangle and a position, so it also works without a widget.
 * Controls other than scroll bars fall through to the proxied style.
 */
#include "scroll_bar_style.h"

#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>

namespace views {

namespace {

// Alphas out of 255, laid over the background fill: the border is the faintest use of the
// foreground, the handle under the pointer the strongest.
constexpr int kBorderAlpha = 90;
constexpr int kHandleAlpha = 150;
constexpr int kHoverAlpha = 210;
// Taken off the drawn face only, not off the area that can be grabbed: a bar 14 across has a
// groove of 12 and a face of 8.
constexpr int kHandleMargin = 2;
constexpr int kHandleRadius = 3;
constexpr int kHandleMinimum = 24;  // the handle's face; its margin comes on top

QColor withAlpha(QColor c, int alpha) {
  c.setAlpha(alpha);
  return c;
}

// Inside the one-pixel border: where the handle runs.
QRect grooveOf(const QRect& bar) { return bar.adjusted(1, 1, -1, -1); }

// Takes sliderPosition, not the value, so the handle follows the mouse even where the bar reports
// its value only on release.
ScrollBarPosition positionOf(const QStyleOptionSlider& option) {
  return {option.minimum, option.maximum, option.sliderPosition, option.pageStep, option.upsideDown};
}

// The bar's parts where paintScrollBar draws them, so that a press lands on what it shows: no
// arrow buttons, the pages on either side of the handle.
class PanelScrollBarStyle : public QProxyStyle {
 public:
  void setColours(const QColor& background, const QColor& foreground) {
    m_background = background;
    m_foreground = foreground;
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // The cast gives null for an option of another type, which the base style then handles.
    if (control != CC_ScrollBar || !bar) return QProxyStyle::drawComplexControl(control, option, painter, widget);
    // State_MouseOver alone holds anywhere over the bar; the active sub-control narrows it to the
    // handle.
    const bool hovered = (bar->state & State_MouseOver) && (bar->activeSubControls & SC_ScrollBarSlider);
    paintScrollBar(*painter, bar->rect, bar->orientation, positionOf(*bar), m_background, m_foreground, hovered);
  }

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect groove = grooveOf(bar->rect);
    const QRect handle = scrollBarHandleRect(bar->rect, bar->orientation, positionOf(*bar));
    const bool horizontal = bar->orientation == Qt::Horizontal;
    // The page before the handle runs from the groove's start to it, the one after from it to the end.
    const QRect before = horizontal
                             ? QRect(QPoint(groove.left(), groove.top()), QPoint(handle.left() - 1, groove.bottom()))
                             : QRect(QPoint(groove.left(), groove.top()), QPoint(groove.right(), handle.top() - 1));
    const QRect after = horizontal ? QRect(QPoint(handle.right() + 1, groove.top()), groove.bottomRight())
                                   : QRect(QPoint(groove.left(), handle.bottom() + 1), groove.bottomRight());
    switch (part) {
      case SC_ScrollBarGroove: return groove;
      case SC_ScrollBarSlider: return handle;
      // The sub page leads towards the minimum. On an upside-down bar the minimum is at the far
      // end, so the two page areas change places.
      case SC_ScrollBarSubPage: return bar->upsideDown ? after : before;
      case SC_ScrollBarAddPage: return bar->upsideDown ? before : after;
      default: return QRect();  // no arrows, no first and last buttons
    }
  }

  SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& at,
                                   const QWidget* widget) const override {
    if (control != CC_ScrollBar) return QProxyStyle::hitTestComplexControl(control, option, at, widget);
    // The three parts do not overlap. With the handle at an end, the page on that side has no
    // width and contains no point; a press on the border hits nothing.
    for (SubControl part : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage})
      if (subControlRect(control, option, part, widget).contains(at)) return part;
    return SC_None;
  }

  // The extent counts the border on both sides, as style sheets measure a box; the size the bar
  // asks for is kScrollBarThickness across all the same.
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      case PM_ScrollBarExtent: return kScrollBarThickness + 2;
      // Includes the margins, like the lower limit in scrollBarHandleRect, so QScrollBar's own
      // drag arithmetic and the drawn handle agree on the shortest length, 28.
      case PM_ScrollBarSliderMin: return kHandleMinimum + 2 * kHandleMargin;
      default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (type != CT_ScrollBar || !bar) return QProxyStyle::sizeFromContents(type, option, size, widget);
    // Only the thickness is fixed; the length stays as it was asked for.
    return bar->orientation == Qt::Horizontal ? QSize(size.width(), kScrollBarThickness)
                                              : QSize(kScrollBarThickness, size.height());
  }

  void polish(QWidget* widget) override {
    QProxyStyle::polish(widget);
    widget->setAttribute(Qt::WA_Hover);  // the handle lights up under the pointer
  }

 private:
  QColor m_background;
  QColor m_foreground;
};

}  // namespace

// May be called again to change colours: a bar that already has this style keeps it and only gets
// new colours. Each bar needs its own instance, because the colours are stored in the style.
void styleScrollBar(QScrollBar* bar, const QColor& background, const QColor& foreground) {
  auto* style = dynamic_cast<PanelScrollBarStyle*>(bar->style());
  if (!style) {
    style = new PanelScrollBarStyle;
    // setStyle does not take ownership, so the bar is made the parent and the style is deleted
    // with it.
    style->setParent(bar);
    bar->setStyle(style);
  }
  style->setColours(background, foreground);
  bar->update();
}

// The handle takes the page's share of range plus page. In a groove of 200 with range 0 to 300 and
// page 100 it is 100 * 200 / 400 = 50 long; at value 150 it stands 75 into the 150 left to travel.
QRect scrollBarHandleRect(const QRect& bar, Qt::Orientation orientation, const ScrollBarPosition& position) {
  const QRect groove = grooveOf(bar);
  const bool horizontal = orientation == Qt::Horizontal;
  // 64 bits, because maximum less minimum, and the page times the length below, can exceed an int.
  // A reversed range counts as empty.
  const qint64 range = std::max(qint64(position.maximum) - position.minimum, qint64(0));
  const qint64 page = std::max(position.pageStep, 0);
  const int length = horizontal ? groove.width() : groove.height();
  // With neither range nor page there is nothing to divide by, and the handle fills the groove.
  int handle = range + page > 0 ? int(page * length / (range + page)) : length;
  // The lower limit is itself capped by the groove, as std::clamp needs its bounds in order; a
  // groove shorter than 28 is filled by the handle.
  handle = std::clamp(handle, std::min(kHandleMinimum + 2 * kHandleMargin, length), length);
  const int offset = QStyle::sliderPositionFromValue(position.minimum, position.maximum, position.value,
                                                     length - handle, position.upsideDown);
  return horizontal ? QRect(groove.left() + offset, groove.top(), handle, groove.height())
                    : QRect(groove.left(), groove.top() + offset, groove.width(), handle);
}

void paintScrollBar(QPainter& painter, const QRect& bar, Qt::Orientation orientation, const ScrollBarPosition& position,
                    const QColor& background, const QColor& foreground, bool handleHovered) {
  // Pen, brush and antialiasing change below; the caller gets its painter back as it was.
  painter.save();
  painter.fillRect(bar, background);
  // The border as four edges, so the corners take the colour twice.
  painter.setPen(withAlpha(foreground, kBorderAlpha));
  painter.drawLine(bar.topLeft(), bar.topRight());
  painter.drawLine(bar.bottomLeft(), bar.bottomRight());
  painter.drawLine(bar.topLeft(), bar.bottomLeft());
  painter.drawLine(bar.topRight(), bar.bottomRight());
  const QRect face = scrollBarHandleRect(bar, orientation, position)
                         .adjusted(kHandleMargin, kHandleMargin, -kHandleMargin, -kHandleMargin);
  // Switched on only after the border, whose one-pixel lines would otherwise blur; the rounded
  // corners need it.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(withAlpha(foreground, handleHovered ? kHoverAlpha : kHandleAlpha));
  painter.drawRoundedRect(QRectF(face), kHandleRadius, kHandleRadius);
  painter.restore();
}

}  // namespace views
