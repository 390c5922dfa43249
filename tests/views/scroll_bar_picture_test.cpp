// The scroll bar painted for pictures without widgets looks as the styled widget of the window.
#include "views/scroll_bar_style.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

TEST(ScrollBarPicture, PaintsWhatTheStyledWidgetShows) {
  const QColor background(Qt::black);
  const QColor foreground(0, 255, 0);
  struct Case {
    const char* what;
    int width, maximum, value, page;
  } cases[] = {
      {"a log at its first row", 600, 9999, 0, 1000},
      {"in the middle", 600, 9999, 5000, 1000},
      {"at the end", 600, 9999, 9999, 1000},
      {"many rows: the shortest handle", 300, 2000000, 700000, 1},
      {"one row: the handle fills the bar", 300, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QScrollBar bar(Qt::Horizontal);
    views::styleScrollBar(&bar, background, foreground);
    bar.setRange(0, c.maximum);
    bar.setPageStep(c.page);
    bar.setValue(c.value);
    bar.resize(c.width, views::kScrollBarThickness);
    const QImage widget = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);

    QImage painted(widget.size(), QImage::Format_RGB32);
    painted.fill(Qt::red);
    QPainter painter(&painted);
    views::paintHorizontalScrollBar(painter, painted.rect(), {0, c.maximum, c.value, c.page}, background, foreground);
    painter.end();
    EXPECT_TRUE(painted == widget);
  }
}

}  // namespace
