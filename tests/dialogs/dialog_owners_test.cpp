#include "dialog_fixture.h"

#include "dialogs/owned_window.h"

#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace dialog_test;

namespace {

QWindow* ownerOf(QWidget* dialog) {
  return dialog && dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
}

}  // namespace

// Every dialog has a transient parent, so the window manager never buries it behind the window it
// blocks; none is a child widget of the main window, so disabling that window leaves it usable.
TEST(DialogOwners, EveryDialogIsOwnedByTheWindowItBlocks) {
  app::MainWindow w;
  w.session().columns().build(QStringLiteral("Date,Time,Cycle,RPM,EGT"),
                              core::storedColumnSettings(logdata::kMaxColumns));
  w.session().open("Demo");
  w.show();
  for (const char* item : {"M_Settings", "M_Filters"}) {
    const char* name = QLatin1String(item) == QLatin1String("M_Settings") ? "Configura" : "Filtrar";
    action(w, item)->trigger();
    QWidget* dialog = window(name);
    ASSERT_NE(dialog, nullptr) << name;
    EXPECT_EQ(ownerOf(dialog), w.windowHandle()) << name;
    EXPECT_TRUE(dialogs::inputBlocked(&w)) << name;
    EXPECT_TRUE(dialog->isEnabled()) << name;
    if (QLatin1String(name) == QLatin1String("Configura")) {
      child<QPushButton>(dialog, "Command3")->click();
      QWidget* colours = window("ConfigDataColor");
      ASSERT_NE(colours, nullptr);
      EXPECT_EQ(ownerOf(colours), dialog->windowHandle());
      colours->close();
      child<QPushButton>(dialog, "Command2")->click();  // Cancel
    } else {
      QTest::keyClick(dialog, Qt::Key_Escape);
    }
    settle();
    EXPECT_EQ(window(name), nullptr) << name;
    EXPECT_FALSE(dialogs::inputBlocked(&w)) << name;
  }
  action(w, "M_About")->trigger();
  EXPECT_EQ(ownerOf(window("FormAbout")), w.windowHandle());
  window("FormAbout")->close();
  settle();
}

TEST(DialogOwners, AboutStaysUsableWhileSettingsBlocksTheMainWindow) {
  app::MainWindow w;
  w.show();
  action(w, "M_About")->trigger();
  QWidget* about = window("FormAbout");
  ASSERT_NE(about, nullptr);
  action(w, "M_Settings")->trigger();
  ASSERT_NE(window("Configura"), nullptr);
  EXPECT_TRUE(dialogs::inputBlocked(&w));
  EXPECT_TRUE(about->isEnabled());
  QTest::mouseClick(child<QPushButton>(about, "Command1"), Qt::LeftButton);
  settle();
  EXPECT_EQ(window("FormAbout"), nullptr);
  EXPECT_NE(window("Configura"), nullptr);
  window("Configura")->close();
  settle();
}

TEST(DialogOwners, TheDialogsGoWithTheMainWindow) {
  {
    app::MainWindow w;
    action(w, "M_About")->trigger();
    action(w, "M_Settings")->trigger();
    ASSERT_NE(window("FormAbout"), nullptr);
  }
  settle();
  EXPECT_EQ(window("FormAbout"), nullptr);
  EXPECT_EQ(window("Configura"), nullptr);
}

// While Settings blocks the main window, its menu bar's About item still opens About; the other
// items, the panels and the keys take no input, and every item gets its own state back afterwards.
TEST(DialogOwners, AboutOpensFromTheMenuWhileSettingsBlocksTheMainWindow) {
  testing_env::installSampleLog(QStringLiteral("Demo"));
  app::MainWindow w;
  w.show();
  w.session().open(QStringLiteral("Demo"));
  ASSERT_TRUE(w.logOpen());
  QMenuBar* bar = w.menuBar();
  auto click = [bar](const char* name) {
    QAction* item = bar->findChild<QAction*>(QLatin1String(name));
    const QRect place = bar->actionGeometry(item);
    ASSERT_TRUE(place.isValid()) << name;
    QTest::mouseClick(bar, Qt::LeftButton, {}, place.center());
  };
  QAction* closeLog = action(w, "M_Closelog");
  QAction* viewMenu = action(w, "M_View");
  ASSERT_TRUE(closeLog->isEnabled());
  action(w, "M_Settings")->trigger();
  ASSERT_NE(window("Configura"), nullptr);
  EXPECT_TRUE(dialogs::inputBlocked(&w));
  EXPECT_FALSE(w.centralWidget()->isEnabled());
  EXPECT_FALSE(closeLog->isEnabled());
  click("M_Filters");
  settle();
  EXPECT_EQ(window("Filtrar"), nullptr);
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible()) << "Esc closes no blocked window";
  click("M_About");
  settle();
  QWidget* about = window("FormAbout");
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isEnabled());
  about->close();
  // The log closes meanwhile (a reload that failed): its items stay off after the block.
  w.session().close();
  child<QPushButton>(window("Configura"), "Command2")->click();
  settle();
  EXPECT_FALSE(dialogs::inputBlocked(&w));
  EXPECT_TRUE(w.centralWidget()->isEnabled());
  EXPECT_FALSE(closeLog->isEnabled());
  EXPECT_FALSE(viewMenu->isEnabled());
  EXPECT_TRUE(action(w, "M_Settings")->isEnabled());
}

// Statistics and the logbook are transients of the main window (kept in front of it), not plain
// windows, and open whole on its screen even from a window moved half off it.
TEST(DialogOwners, StatisticsAndTheLogbookOpenInFrontOfTheMainWindowAndWholeOnScreen) {
  testing_env::installSampleLog(QStringLiteral("Demo"));
  app::MainWindow w;
  w.show();
  w.session().open(QStringLiteral("Demo"));
  const QRect area = w.screen()->availableGeometry();
  w.move(area.right() - 100, area.bottom() - 100);
  for (const char* item : {"M_Stats", "M_Logbook"}) {
    action(w, item)->trigger();
    QWidget* shown = nullptr;
    for (QWidget* c : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (c->isWindow() && c->isVisible() && !qobject_cast<QMenu*>(c)) shown = c;
    ASSERT_NE(shown, nullptr) << item;
    EXPECT_EQ(shown->windowType(), Qt::Dialog) << item;
    EXPECT_EQ(ownerOf(shown), w.windowHandle()) << item;
    EXPECT_FALSE(shown->isModal()) << item;
    EXPECT_TRUE(area.contains(shown->frameGeometry())) << item;
    shown->close();
  }
}

TEST(OwnedWindow, FitIntoMovesAndShrinksTheFrameOntoTheArea) {
  const QRect area(0, 30, 1600, 970);
  struct Case {
    QRect frame, fitted;
  } cases[] = {
      {{100, 100, 900, 500}, {100, 100, 900, 500}},   // inside: left alone
      {{1200, 800, 900, 500}, {700, 500, 900, 500}},  // over the right and bottom edges
      {{-300, 0, 900, 500}, {0, 30, 900, 500}},       // over the left and top edges
      {{50, 50, 2000, 1200}, {0, 30, 1600, 970}},     // larger than the screen
  };
  for (const Case& c : cases) EXPECT_EQ(dialogs::fitInto(c.frame, area), c.fitted) << c.frame.x();
}
