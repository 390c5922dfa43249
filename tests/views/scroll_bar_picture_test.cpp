// The panels' scroll bars: the widget and the pictures drawn without widgets paint the same bar,
// and the bar looks and answers the mouse as the panels' bars always have.
#include "views/scroll_bar_style.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The bars are compared pixel by pixel, so these two colours have to equal the ones spelled out in
// the sheet text below, #000000 and 0,255,0.
const QColor kBackground(Qt::black);
const QColor kForeground(0, 255, 0);

// The look the panels' bars had from a style sheet, in the same two colours.
void applyFormerSheet(QScrollBar& bar) {
  const bool horizontal = bar.orientation() == Qt::Horizontal;
  const QString kind = horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical");
  const QString along = horizontal ? QStringLiteral("width") : QStringLiteral("height");
  const QString across = horizontal ? QStringLiteral("height") : QStringLiteral("width");
  // One template serves both directions: %1 is the direction, %2 the side across the bar and %3
  // the side along it. A horizontal bar gets "height: 14px" and "min-width: 24px", a vertical one
  // the two swapped.
  bar.setStyleSheet(
      QStringLiteral(
          "QScrollBar:%1 { background: #000000; border: 1px solid rgba(0,255,0,90); %2: 14px; margin: 0; }"
          "QScrollBar::handle:%1 { background: rgba(0,255,0,150); border-radius: 3px; margin: 2px; min-%3: 24px; }"
          "QScrollBar::handle:%1:hover { background: rgba(0,255,0,210); }"
          "QScrollBar::add-line:%1, QScrollBar::sub-line:%1 { %3: 0; border: none; }"
          "QScrollBar::add-page:%1, QScrollBar::sub-page:%1 { background: none; }")
          .arg(kind, across, along));
}

struct BarCase {
  const char* what;
  int length, maximum, value, page;
};
// Between them the cases put the handle at both ends and in the middle, and reach its two
// extremes. A page of 1 in 2000000 rows on 300 pixels would come out under a pixel long, so the
// minimum length decides; with a maximum of 0 there is nowhere to scroll.
const BarCase kBarCases[] = {
    {"a log at its first row", 600, 9999, 0, 1000},
    {"in the middle", 600, 9999, 5000, 1000},
    {"at the end", 600, 9999, 9999, 1000},
    {"many rows: the shortest handle", 300, 2000000, 700000, 1},
    {"one row: the handle fills the bar", 300, 0, 0, 1},
};

// The bar must have its style already, because its thickness is taken from the size hint. The
// range is set before the value, since QScrollBar clamps a value to the range it has at that
// moment.
void setUp(QScrollBar& bar, const BarCase& c) {
  bar.setRange(0, c.maximum);
  bar.setPageStep(c.page);
  bar.setValue(c.value);
  const QSize hint = bar.sizeHint();
  bar.resize(bar.orientation() == Qt::Horizontal ? QSize(c.length, hint.height()) : QSize(hint.width(), c.length));
}

// QWidget::grab renders the bar without showing it. Converting to one fixed format lets the image
// comparisons below depend on pixels alone.
QImage grabbed(QScrollBar& bar) { return bar.grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST(ScrollBarPicture, PaintsWhatTheStyledWidgetShows) {
  for (const BarCase& c : kBarCases) {
    SCOPED_TRACE(c.what);
    QScrollBar bar(Qt::Horizontal);
    views::styleScrollBar(&bar, kBackground, kForeground);
    setUp(bar, c);
    const QImage widget = grabbed(bar);
    EXPECT_EQ(widget.height(), views::kScrollBarThickness);

    QImage painted(widget.size(), QImage::Format_RGB32);
    // Red occurs in neither colour of the bar, so a pixel the painting leaves out shows up as a
    // difference.
    painted.fill(Qt::red);
    QPainter painter(&painted);
    views::paintScrollBar(painter, painted.rect(), Qt::Horizontal, {0, c.maximum, c.value, c.page}, kBackground,
                          kForeground);
    painter.end();
    EXPECT_TRUE(painted == widget);
  }
}

TEST(ScrollBarPicture, LooksAsTheFormerStyleSheetInBothDirections) {
  for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
    for (const BarCase& c : kBarCases) {
      SCOPED_TRACE(std::string(c.what) + (orientation == Qt::Horizontal ? ", horizontal" : ", vertical"));
      QScrollBar former(orientation);
      applyFormerSheet(former);
      QScrollBar styled(orientation);
      views::styleScrollBar(&styled, kBackground, kForeground);
      // The hints are compared first because setUp sizes each bar by its own hint; a difference in
      // thickness is then reported as such and not only as unequal pictures.
      EXPECT_EQ(styled.sizeHint(), former.sizeHint());
      setUp(former, c);
      setUp(styled, c);
      EXPECT_TRUE(grabbed(styled) == grabbed(former));
    }
  }
}

// A bar whose style option a test can fill, as the bar's own painting fills it.
struct OptionBar : QScrollBar {
  using QScrollBar::initStyleOption;
  using QScrollBar::QScrollBar;
};

TEST(ScrollBarPicture, TheHandleLightsUpAndAnswersTheMouseAsBefore) {
  // A press on the handle and a drag, and a press on the page beside it, move both bars alike; the
  // hovered handle shows in the same lighter shade.
  for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
    SCOPED_TRACE(orientation == Qt::Horizontal ? "horizontal" : "vertical");
    OptionBar former(orientation);
    applyFormerSheet(former);
    OptionBar styled(orientation);
    views::styleScrollBar(&styled, kBackground, kForeground);
    // With a page of 1000 on a range of 9999 the handle takes about 400 * 1000 / 10999, some 36
    // pixels, which leaves room to drag it and to click beside it.
    const BarCase c{"", 400, 9999, 2000, 1000};
    // Turns a distance along the bar into a point 7 pixels in from its side, so that the same
    // mouse steps serve both directions.
    const auto along = [&](int a) { return orientation == Qt::Horizontal ? QPoint(a, 7) : QPoint(7, a); };
    QImage resting[2], hovered[2];
    int dragged[2], paged[2];
    OptionBar* bars[2] = {&former, &styled};
    for (int k = 0; k < 2; ++k) {
      OptionBar& bar = *bars[k];
      setUp(bar, c);
      for (const bool over : {false, true}) {
        QStyleOptionSlider option;
        bar.initStyleOption(&option);
        // The option is filled by hand because no real pointer is over the bar. The hovered look
        // needs both the mouse-over state and the slider named as the active part.
        option.subControls = QStyle::SC_All;
        if (over) {
          option.state |= QStyle::State_MouseOver;
          option.activeSubControls = QStyle::SC_ScrollBarSlider;
        }
        QImage image(bar.size(), QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter painter(&image);
        bar.style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
        painter.end();
        (over ? hovered : resting)[k] = image;
      }
      const QPoint onHandle = along(90);  // the handle covers about 74..111 at 2000 of 9999
      QTest::mousePress(&bar, Qt::LeftButton, {}, onHandle);
      QTest::mouseMove(&bar, along(150));
      QTest::mouseRelease(&bar, Qt::LeftButton, {}, along(150));
      // The dragged value is kept before the bar goes back to 2000, so that the page click starts
      // from a known row: 300 lies past the handle, and one page on gives 3000.
      dragged[k] = bar.value();
      bar.setValue(c.value);
      QTest::mouseClick(&bar, Qt::LeftButton, {}, along(300));
      paged[k] = bar.value();
    }
    // Two bars that both ignored the mouse would also agree, so the former bar must be seen to
    // move before the values are compared.
    EXPECT_GT(dragged[0], c.value);
    EXPECT_EQ(dragged[1], dragged[0]);
    EXPECT_EQ(paged[0], c.value + c.page);
    EXPECT_EQ(paged[1], paged[0]);
    EXPECT_TRUE(resting[1] == resting[0]);
    EXPECT_TRUE(hovered[1] == hovered[0]);
    EXPECT_FALSE(hovered[1] == resting[1]) << "the hovered handle is lighter than the resting one";
  }
}

}  // namespace
