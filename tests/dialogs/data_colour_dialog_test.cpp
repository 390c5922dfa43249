/*
 * Drives the data colour dialog through a real main window and checks its layout, its colours, the
 * settings it stores and the signals the session emits. The tests build the column table, open
 * "Demo" and then reach the dialog by way of the settings dialog, since it opens from a button
 * there. Windows and controls are found by object name, and row i of the dialog stands for column
 * i of the table. Tests that count signals attach their recorder before the dialog opens, and run
 * settle() after closing so that deferred deletes have happened before they look again.
 */
#include "dialog_fixture.h"

#include "core/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace dialog_test;

namespace {

// Neither pointer owns its window. A null colours means that one of the two windows did not
// appear.
struct Open {
  QWidget* settings = nullptr;
  QWidget* colours = nullptr;
};

// Each window is looked up once, straight after the click that opens it, so both must be visible
// by the time trigger() and click() return. Without the settings window the result comes back
// early, before Command3 is looked for.
Open openDataColours(app::MainWindow& w) {
  action(w, "M_Settings")->trigger();
  Open o;
  o.settings = window("Configura");
  if (!o.settings) return o;
  child<QPushButton>(o.settings, "Command3")->click();
  o.colours = window("ConfigDataColor");
  return o;
}

QLabel* label(QWidget* d, int i) { return child<QLabel>(d, QString("Label1(%1)").arg(i)); }

}  // namespace

TEST(DataColourDialog, ShowsARowPerColumnInItsColourAboveTheExitButton) {
  // Red sits in the low byte: 8421504 is 128 + 128 * 256 + 128 * 65536, the grey (128, 128, 128)
  // expected of the window's background below.
  core::writeSetting("ColorB_GraphicPanel", "8421504");
  app::MainWindow w;
  w.session().columns().build(QString::fromLatin1(kHeader18), core::storedColumnSettings(logdata::kMaxColumns));
  w.session().open("Demo");
  const Open o = openDataColours(w);
  ASSERT_NE(o.colours, nullptr);
  // The chain blocks step by step: the colour dialog disables settings, and settings still blocks
  // the main window.
  EXPECT_FALSE(o.settings->isEnabled());
  EXPECT_TRUE(dialogs::inputBlocked(&w));
  // The header has 18 names, so rows 0 to 17 show. Rows 18 to 24 must exist but stay hidden, as
  // child() fails the test for a missing control.
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(label(o.colours, i)->isVisible(), i < 18) << i;
    EXPECT_EQ(child<QPushButton>(o.colours, QString("Command1(%1)").arg(i))->isVisible(), i < 18) << i;
  }
  // Buttons 345 twips square on a 330-twip pitch.
  const QRect first = child<QPushButton>(o.colours, "Command1(0)")->geometry();
  // At 15 twips to the pixel the square is 23 pixels high from y = 8 and the next starts at y =
  // 30, so the two share one pixel line.
  EXPECT_EQ(first, QRect(core::twipsToPx(90), core::twipsToPx(120), core::twipsToPx(345), core::twipsToPx(345)));
  EXPECT_EQ(child<QPushButton>(o.colours, "Command1(1)")->y(), core::twipsToPx(120 + 330));
  EXPECT_EQ(label(o.colours, 16)->text(), "GPS Height");
  EXPECT_TRUE(label(o.colours, 16)->font().bold());
  EXPECT_TRUE(label(o.colours, 16)->font().italic());
  EXPECT_EQ(label(o.colours, 4)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(o.colours->palette().color(QPalette::Window), QColor(128, 128, 128));
  auto* exit = child<QPushButton>(o.colours, "Command2");
  EXPECT_EQ(exit->text(), "Exit");
  EXPECT_EQ(o.colours->windowTitle(), "Colors");
}

// Exit normally takes the top of the label after the last row: 180 + 330 = 510 twips for one
// channel, 6120 for 18. For 25 the same sum gives 8430, but 8460 is expected.
TEST(DataColourDialog, RowsStandOnTheirPitchWithExitWhereTheNextLabelWouldBe) {
  using core::twipsToPx;
  QString all = "Date";
  for (int i = 1; i < logdata::kMaxColumns; ++i) all += QString(",Channel %1").arg(i);
  struct Case {
    int channels;
    int exitTop;  // twips
  };
  // With every row used the exit button keeps its designed top, two pixels below the next label's.
  for (const Case c : {Case{1, 180 + 330}, Case{18, 180 + 330 * 18}, Case{25, 8460}}) {
    app::MainWindow w;
    // The end index of section() is inclusive, hence the minus one: a single channel takes field 0
    // alone, "Date".
    w.session().columns().build(all.section(',', 0, c.channels - 1), core::storedColumnSettings(logdata::kMaxColumns));
    w.session().open("Demo");
    const Open o = openDataColours(w);
    ASSERT_NE(o.colours, nullptr) << c.channels;
    for (int i = 0; i < c.channels; ++i) {
      auto* button = child<QPushButton>(o.colours, QString("Command1(%1)").arg(i));
      EXPECT_EQ(button->geometry(), QRect(twipsToPx(90), twipsToPx(120 + 330 * i), twipsToPx(345), twipsToPx(345)))
          << c.channels << " " << i;
      EXPECT_EQ(label(o.colours, i)->geometry(),
                QRect(twipsToPx(510), twipsToPx(180 + 330 * i), twipsToPx(1845), twipsToPx(255)))
          << c.channels << " " << i;
    }
    auto* exit = child<QPushButton>(o.colours, "Command2");
    EXPECT_EQ(exit->geometry(), QRect(twipsToPx(390), twipsToPx(c.exitTop), twipsToPx(1665), twipsToPx(435)))
        << c.channels;
    // The form's height counts the title bar.
    EXPECT_EQ(o.colours->size(), QSize(twipsToPx(2535), twipsToPx(c.exitTop + 435 + 700 - 390))) << c.channels;
    // Both windows go before the next round, which searches all top-level windows for the same
    // object names and must not find these.
    o.colours->close();
    o.settings->close();
    settle();
  }
}

TEST(DataColourDialog, ChosenColourIsStoredAtOnceUnderTheChannelName) {
  app::MainWindow w;
  w.session().columns().build(QString::fromLatin1(kHeader18), core::storedColumnSettings(logdata::kMaxColumns));
  w.session().open("Demo");
  auto seen = recordChanges(w);
  const Open o = openDataColours(w);
  // The answer is queued before the click because the button asks for a colour while the click is
  // handled. 255 has only the low byte set, so it is pure red.
  testing_env::services().colours.queue(255u);
  child<QPushButton>(o.colours, "Command1(16)")->click();
  // The "x" is the fallback for a key that was never written, so a missing write cannot pass as a
  // stored colour.
  EXPECT_EQ(core::readSetting("Color_GPS Height", "x"), "255");
  EXPECT_EQ(label(o.colours, 16)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  // Esc keeps the colour but sends nothing; the settings dialog comes back as it was left.
  child<QLineEdit>(o.settings, "Text1")->setText("42");
  QTest::keyClick(o.colours, Qt::Key_Escape);
  settle();
  EXPECT_EQ(window("ConfigDataColor"), nullptr);
  EXPECT_TRUE(seen->isEmpty());
  EXPECT_TRUE(o.settings->isEnabled());
  // Only one level of blocking is lifted: settings is usable again, but it is still open and keeps
  // the main window blocked.
  EXPECT_TRUE(dialogs::inputBlocked(&w));
  EXPECT_EQ(child<QLineEdit>(o.settings, "Text1")->text(), "42");
  EXPECT_EQ(core::readSetting("Color_GPS Height", "x"), "255");
}

TEST(DataColourDialog, ExitSendsColoursEvenWithoutAChoice) {
  app::MainWindow w;
  w.session().columns().build(QString::fromLatin1(kHeader18), core::storedColumnSettings(logdata::kMaxColumns));
  w.session().open("Demo");
  auto seen = recordChanges(w);
  const Open o = openDataColours(w);
  child<QPushButton>(o.colours, "Command2")->click();
  settle();
  // The list holds every recorded signal in order, so this also rules out a second "colours" or a
  // stray "filters".
  EXPECT_EQ(*seen, QStringList{"colours"});
  EXPECT_TRUE(o.settings->isEnabled());
  EXPECT_EQ(window("ConfigDataColor"), nullptr);
  // Closing the settings dialog takes an open data colour dialog with it.
  child<QPushButton>(o.settings, "Command3")->click();
  // Also shows that the dialog can be opened again from the same settings window after Exit.
  ASSERT_NE(window("ConfigDataColor"), nullptr);
  o.settings->close();
  settle();
  EXPECT_EQ(window("ConfigDataColor"), nullptr);
  EXPECT_FALSE(dialogs::inputBlocked(&w));
}

TEST(DataColourDialog, LongChannelNamesWidenTheRows) {
  app::MainWindow w;
  w.session().columns().build("Date,Exhaust gas temperature behind the second stage",
                              core::storedColumnSettings(logdata::kMaxColumns));
  w.session().open("Demo");
  const Open o = openDataColours(w);
  QLabel* l = label(o.colours, 1);
  EXPECT_GE(l->width(), l->sizeHint().width());
  // All rows share one width, set by the longest name, so the short "Date" row grows too. The
  // margin checked next is what the normal layout leaves: 2535 - 510 - 1845 = 180 twips.
  EXPECT_EQ(label(o.colours, 0)->width(), l->width());
  // The designed margin stays right of the widened rows.
  EXPECT_EQ(o.colours->width(), l->geometry().right() + 1 + core::twipsToPx(180));
}
