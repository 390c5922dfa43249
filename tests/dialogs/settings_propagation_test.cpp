/*
 * Checks which steps follow a change of filters, colours or language, and in what order, without a
 * real main window. A harness gives the code under test hooks that write their names to a list,
 * and a change told to the session comes back as entries in that list. The steps depend on whether
 * a log is open, whether the program is starting up and whether rows are selected, so the tests
 * set these first and tell the change last. The last test leaves the harness aside and reads the
 * colours straight from stored settings.
 */
#include "core/settings.h"
#include "dialogs/settings_propagation.h"
#include "support/test_env.h"
#include "session/log_session.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A stand-in main window following a session, with every re-read it makes recorded in order.
struct Harness {
  QWidget window;
  session::LogSession session;
  QStringList calls;
  bool startingUp = false;
  std::optional<dialogs::Selection> selection;
  dialogs::SettingsHooks hooks;

  Harness() {
    window.setObjectName("Entrada");
    hooks.window = &window;
    hooks.startingUp = [this] { return startingUp; };
    hooks.applyLanguage = [this] { calls << "language"; };
    hooks.arrangePanels = [this] { calls << "arrange"; };
    hooks.reloadLog = [this] {
      calls << "reload";
      // The reload overwrites the selection, as a real one would. A later "restore 250 700"
      // therefore proves that the rows were read before the reload; read afterwards they would
      // give "restore 100 900".
      if (selection) selection = dialogs::Selection{100, 900};  // the reload's own placement
    };
    hooks.windowSelection = [this] { return selection; };
    hooks.restoreWindowSelection = [this](dialogs::Selection s) {
      calls << QString("restore %1 %2").arg(s.start).arg(s.end);
      selection = s;
    };
    hooks.applyColours = [this] { calls << "colours"; };
    // Following starts once all the hooks are filled in, so no change can meet an empty one.
    dialogs::followSettingChanges(session, hooks);
  }
  // A log name without file: the log is open, there are no rows to read.
  void openLog(const QString& name = "Demo") { session.open(name); }
  void tell(const QString& change) {
    if (change == "filters")
      session.changeFilters();
    else if (change == "colours")
      session.changeColours();
    else if (change == "language")
      session.changeLanguage();
  }
};

}  // namespace

TEST(SettingsPropagation, ChangesWithALogOpenInWindowMode) {
  struct Case {
    const char* change;
    bool startingUp;
    QStringList calls;
  };
  // A filter change arranges the panels before it reloads. During start-up a colour change skips
  // the reload but still restores the selection, and a language change touches neither the log nor
  // the selection.
  const Case cases[] = {
      {"filters", false, {"arrange", "reload", "restore 250 700"}},
      {"colours", false, {"colours", "reload", "restore 250 700"}},
      {"colours", true, {"colours", "restore 250 700"}},
      {"language", false, {"language"}},
  };
  for (const Case& c : cases) {
    Harness h;
    h.openLog();
    h.selection = dialogs::Selection{250, 700};
    h.startingUp = c.startingUp;
    // The window starts disabled, as it would be behind an open dialog, to show which change
    // enables it again: filters do, colours and language leave it as it is.
    h.window.setEnabled(false);
    h.tell(c.change);
    EXPECT_EQ(h.calls, c.calls) << c.change;
    EXPECT_EQ(h.window.isEnabled(), QString(c.change) == "filters") << c.change;
  }
}

TEST(SettingsPropagation, SelectionFromRowZeroOrNoWindowModeIsNotRestored) {
  // A selection starting at row 0 is treated like no selection. In both cases the reload still
  // runs, and only the restore step is left out.
  for (std::optional<dialogs::Selection> s :
       {std::optional<dialogs::Selection>{{0, 700}}, std::optional<dialogs::Selection>{}}) {
    Harness h;
    h.openLog();
    h.selection = s;
    h.tell("colours");
    EXPECT_EQ(h.calls, (QStringList{"colours", "reload"}));
  }
}

TEST(SettingsPropagation, NoLogOpenOnlyColoursOrEnables) {
  Harness h;
  // A name of blanks counts as no open log, so the selection set below must lead to neither a
  // reload nor a restore.
  h.openLog("   ");
  h.selection = dialogs::Selection{250, 700};
  h.window.setEnabled(false);
  h.tell("colours");
  EXPECT_EQ(h.calls, QStringList{"colours"});
  EXPECT_FALSE(h.window.isEnabled());
  h.tell("filters");
  // The list is not cleared between the two changes, so the single entry shows that the filter
  // change added no step, although it did enable the window.
  EXPECT_EQ(h.calls, QStringList{"colours"});
  EXPECT_TRUE(h.window.isEnabled());
}

TEST(SettingsPropagation, RepeatedChangesRunAgain) {
  Harness h;
  h.openLog();
  h.tell("filters");
  h.tell("filters");
  // The same change told twice is not merged into one. This harness has no selection, so no
  // restore appears between the rounds.
  EXPECT_EQ(h.calls, (QStringList{"arrange", "reload", "arrange", "reload"}));
}

TEST(SettingsPropagation, ColoursComeFromTheSettingsWithDefaultsAndSkips) {
  core::writeSetting("ColorB_MapPanel", "255");
  core::writeSetting("ColorF_Pointer", "abc");
  core::writeSetting("ColorB_Gyro", "99999999999");
  core::writeSetting("ColorF_GraphicPanel", "16711680");
  core::writeSetting("ColorB_GraphicPanel", "65535");
  // The current colours are unlike any default, which lets the checks tell a kept colour from one
  // that was reset: the gyro keeps its own, while the list falls back to black.
  dialogs::MainWindowColours current;
  current.gyroBackground = QColor(1, 2, 3);
  current.panels.listBackground = QColor(9, 9, 9);
  const dialogs::MainWindowColours c = dialogs::coloursFromSettings(current);
  EXPECT_EQ(c.panels.mapBackground, QColor(255, 0, 0));
  EXPECT_EQ(c.panels.mapForeground, QColor(0, 255, 0));    // default green
  EXPECT_EQ(c.panels.listBackground, QColor(0, 0, 0));     // default black, not the current one
  EXPECT_EQ(c.panels.pointer, QColor(0, 0, 0));            // no number reads as 0
  EXPECT_EQ(c.gyroBackground, QColor(1, 2, 3));            // out of 32 bits: the step is skipped
  EXPECT_EQ(c.panels.graphForeground, QColor(0, 0, 255));  // frames and shading take it too
  EXPECT_EQ(c.panels.graphBackground, QColor(255, 255, 0));
  // The number of steps and the place of this one are fixed here, so adding or moving a step means
  // changing these two lines as well.
  EXPECT_EQ(dialogs::colourSteps().size(), 22u);
  EXPECT_STREQ(dialogs::colourSteps()[18].element, "Linia");
}
