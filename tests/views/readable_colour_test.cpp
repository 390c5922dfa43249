// Channel names stay readable on the legend's background; the curves keep the colours as set.
#include "views/left_column.h"
#include "views/readable_colour.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadableColour, DarkNamesAreLightenedInTheirOwnHueAndReadableOnesStay) {
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  struct Case {
    QColor text, background;
    bool changed;
  } cases[] = {
      {QColor(0, 0, 192), black, true},                                         // GPS Speed's dark blue
      {QColor(128, 0, 0), black, true},                                         // GPS Height's dark red
      {QColor(0, 128, 0), black, true},                                         // Pump's dark green
      {QColor(255, 0, 0), black, false},                                        // EGT's red reads well
      {QColor(255, 255, 0), black, false}, {QColor(255, 255, 0), white, true},  // yellow on a white panel darkens
      {QColor(0, 0, 0), black, true},                                           // even black on black becomes a grey
  };
  for (const Case& c : cases) {
    const QColor shown = views::readableOn(c.text, c.background);
    EXPECT_GE(views::contrastRatio(shown, c.background), 4.5) << c.text.name().toStdString();
    EXPECT_EQ(shown != c.text, c.changed) << c.text.name().toStdString() << " -> " << shown.name().toStdString();
    // The hue is kept: the strongest channel of the colour stays the strongest.
    if (c.text.red() > c.text.green() && c.text.red() > c.text.blue()) {
      EXPECT_GE(shown.red(), shown.green()) << c.text.name().toStdString();
      EXPECT_GE(shown.red(), shown.blue()) << c.text.name().toStdString();
    }
    if (c.text.blue() > c.text.red() && c.text.blue() > c.text.green()) {
      EXPECT_GE(shown.blue(), shown.red()) << c.text.name().toStdString();
    }
  }
}

TEST(ReadableColour, TheLegendShowsDarkChannelsLightenedAndFollowsItsBackground) {
  views::LeftColumn column(nullptr);
  column.setColours(Qt::black, QColor(0, 255, 0), Qt::black);
  column.setLegend({{QStringLiteral("GPS Speed"), QColor(0, 0, 192)}, {QStringLiteral("EGT"), QColor(255, 0, 0)}});
  auto text = [&column](int k) { return column.legendLabel(k)->palette().color(QPalette::WindowText); };
  EXPECT_NE(text(0), QColor(0, 0, 192));
  EXPECT_GE(views::contrastRatio(text(0), Qt::black), 4.5);
  EXPECT_EQ(text(1), QColor(255, 0, 0));
  // On a white legend the dark blue reads as it is, and the red is darkened.
  column.setColours(Qt::black, QColor(0, 255, 0), Qt::white);
  EXPECT_EQ(text(0), QColor(0, 0, 192));
  EXPECT_GE(views::contrastRatio(text(1), Qt::white), 4.5);
}

}  // namespace
