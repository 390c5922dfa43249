// The six button faces: distinct, symbol lit in its colour when engaged, dark when released.
#include "views/playback_clock.h"
#include "views/playback_faces.h"

#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>

namespace {

using views::PlaybackButton;

// The image is measured in device pixels, so a 32 pixel face at ratio 2 comes out 64 wide.
// Converting to ARGB32 gives every face the same four-byte pixels, which makes the raw bytes
// comparable and keeps the alpha channel.
QImage face(PlaybackButton b, bool engaged, qreal ratio = 1.0) {
  return views::playbackFacePixmap(b, engaged, 32, ratio).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(PlaybackFaces, SixDistinctCrispFaces) {
  std::set<qint64> seen;
  for (int b = 0; b < 3; ++b)
    for (bool engaged : {false, true}) {
      const QImage img = face(PlaybackButton(b), engaged);
      EXPECT_EQ(img.size(), QSize(32, 32));
      // Two faces with identical pixels would hash alike and collapse into one entry, leaving the
      // set short of six.
      seen.insert(qHash(QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes())));
      // The corners stay transparent: the key is rounded.
      EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
      // The 2x rendering is painted at its own resolution, not scaled up.
      EXPECT_EQ(face(PlaybackButton(b), engaged, 2.0).size(), QSize(64, 64));
    }
  EXPECT_EQ(seen.size(), 6u);
}

TEST(PlaybackFaces, EngagedSymbolIsLitInItsColour) {
  struct Case {
    PlaybackButton button;
    QPoint symbolPixel;
    int channel;
  };  // 0 red, 1 green
  // Each point has to lie on the button's symbol in the 32 pixel face. Redrawing a symbol so that
  // it no longer covers its point fails this test even if the colours are right.
  const Case cases[] = {
      {PlaybackButton::Stop, {16, 16}, 0}, {PlaybackButton::Pause, {11, 16}, 0}, {PlaybackButton::Play, {14, 16}, 1}};
  for (const Case& c : cases) {
    const QColor lit = face(c.button, true).pixelColor(c.symbolPixel);
    const QColor dark = face(c.button, false).pixelColor(c.symbolPixel);
    EXPECT_GT(c.channel == 0 ? lit.red() : lit.green(), 180) << int(c.button);
    EXPECT_LT(dark.lightness(), 100) << int(c.button);
  }
}

TEST(PlaybackFaces, ButtonsNameThePictureTheyShow) {
  QPushButton stop, pause, play;
  const std::array<QAbstractButton*, 3> buttons{&stop, &pause, &play};
  views::showPlaybackFaces(buttons, views::PlaybackState::Paused);
  EXPECT_EQ(stop.property("face").toString(), "BotoStop");
  EXPECT_EQ(pause.property("face").toString(), "BotoPauseE");
  EXPECT_EQ(play.property("face").toString(), "BotoPlay");
  EXPECT_FALSE(pause.icon().isNull());
  views::showPlaybackFaces(buttons, views::PlaybackState::Idle);
  // The capital E at the end marks an engaged face. The comparison is case-sensitive, so the
  // released "BotoPause" with its small e does not count.
  for (QAbstractButton* b : buttons) EXPECT_FALSE(b->property("face").toString().endsWith('E'));
}

TEST(PlaybackClock, ProductTimerIsTimer1AtFiveHundredMilliseconds) {
  QObject owner;
  views::TimerPlaybackClock clock(&owner);
  // The timer is looked up by object name beneath the owner, so both the name and the parent are
  // part of what is checked.
  auto* timer = owner.findChild<QTimer*>("Timer1");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 500);
  EXPECT_FALSE(clock.isEnabled());
  clock.setEnabled(true);
  EXPECT_TRUE(timer->isActive());
  clock.setEnabled(false);
  EXPECT_FALSE(timer->isActive());
}

TEST(PlaybackClock, ManualClockTicksOnlyWhileEnabledAndRestartsItsInterval) {
  views::ManualPlaybackClock clock;
  int ticks = 0;
  clock.setTickHandler([&] { ++ticks; });
  EXPECT_EQ(clock.advance(2000), 0);
  clock.setEnabled(true);
  clock.advance(300);
  clock.setEnabled(false);
  clock.setEnabled(true);
  // Had the 300 ms from before the clock was disabled been kept, 300 + 300 would pass 500 and tick
  // here. From zero, 300 gives nothing, 200 more completes the first interval, and 1000 adds two
  // ticks.
  EXPECT_EQ(clock.advance(300), 0);  // a fresh interval after re-enabling
  EXPECT_EQ(clock.advance(200), 1);
  EXPECT_EQ(clock.advance(1000), 2);
  EXPECT_EQ(ticks, 3);
}

}  // namespace
