#include "core/settings.h"
#include "dialogs/settings_propagation.h"
#include "support/test_env.h"
#include "views/signal_label.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A stand-in main window: its log name label and its signal label, with every call the handler
// makes recorded in order.
struct Harness {
  QWidget window;
  views::SignalLabel* titol = new views::SignalLabel(&window);
  views::SignalLabel* remot = new views::SignalLabel(&window);
  QStringList calls;
  bool startingUp = false;
  std::optional<dialogs::Selection> selection;
  dialogs::RemotHooks hooks;

  Harness() {
    window.setObjectName("Entrada");
    titol->setObjectName("Titol");
    remot->setObjectName("Remot");
    hooks.window = &window;
    hooks.startingUp = [this] { return startingUp; };
    hooks.applyLanguage = [this] { calls << "language"; };
    hooks.arrangePanels = [this] { calls << "arrange"; };
    hooks.reloadLog = [this] {
      calls << "reload";
      if (selection) selection = dialogs::Selection{100, 900};  // the reload's own placement
    };
    hooks.windowSelection = [this] { return selection; };
    hooks.restoreWindowSelection = [this](dialogs::Selection s) {
      calls << QString("restore %1 %2").arg(s.start).arg(s.end);
      selection = s;
    };
    hooks.applyColours = [this] { calls << "colours"; };
    QObject::connect(remot, &views::SignalLabel::captionChanged, remot, [this] { dialogs::handleRemot(*remot, hooks); });
  }
  void send(const QString& k) { remot->setCaption(k); }
};

}  // namespace

TEST(SettingsPropagation, KeywordsWithALogOpenInWindowMode) {
  struct Case {
    const char* keyword;
    bool startingUp;
    QStringList calls;
  };
  const Case cases[] = {
      {"FILTERS", false, {"arrange", "reload", "restore 250 700"}},
      {"COLORS", false, {"colours", "reload", "restore 250 700"}},
      {"COLORS", true, {"colours", "restore 250 700"}},
      {"LLENGUA", false, {"language"}},
      {"RES", false, {}},
      {"RES ", false, {}},
      {"colors", false, {}},
  };
  for (const Case& c : cases) {
    Harness h;
    h.titol->setText("Demo");
    h.selection = dialogs::Selection{250, 700};
    h.startingUp = c.startingUp;
    h.window.setEnabled(false);
    h.send(c.keyword);
    EXPECT_EQ(h.calls, c.calls) << c.keyword;
    EXPECT_EQ(h.remot->caption(), "") << c.keyword;
    const bool enables = QString(c.keyword) == "FILTERS" || QString(c.keyword) == "RES";
    EXPECT_EQ(h.window.isEnabled(), enables) << c.keyword;
  }
}

TEST(SettingsPropagation, SelectionFromRowZeroOrNoWindowModeIsNotRestored) {
  for (std::optional<dialogs::Selection> s : {std::optional<dialogs::Selection>{{0, 700}}, std::optional<dialogs::Selection>{}}) {
    Harness h;
    h.titol->setText("Demo");
    h.selection = s;
    h.send("COLORS");
    EXPECT_EQ(h.calls, (QStringList{"colours", "reload"}));
  }
}

TEST(SettingsPropagation, NoLogOpenOnlyColoursOrEnables) {
  Harness h;
  h.titol->setText("   ");
  h.selection = dialogs::Selection{250, 700};
  h.window.setEnabled(false);
  h.send("COLORS");
  EXPECT_EQ(h.calls, QStringList{"colours"});
  EXPECT_FALSE(h.window.isEnabled());
  h.send("FILTERS");
  EXPECT_EQ(h.calls, QStringList{"colours"});
  EXPECT_TRUE(h.window.isEnabled());
}

TEST(SettingsPropagation, BlankCaptionIsNotEvenClearedAndRepeatsRunAgain) {
  Harness h;
  h.titol->setText("Demo");
  h.send("  ");
  EXPECT_EQ(h.remot->caption(), "  ");
  h.send("FILTERS");
  h.send("FILTERS");
  EXPECT_EQ(h.calls, (QStringList{"arrange", "reload", "arrange", "reload"}));
}

TEST(SettingsPropagation, ColoursComeFromTheSettingsWithDefaultsAndSkips) {
  core::writeSetting("ColorB_MapPanel", "255");
  core::writeSetting("ColorF_Pointer", "abc");
  core::writeSetting("ColorB_Gyro", "99999999999");
  core::writeSetting("ColorF_GraphicPanel", "16711680");
  core::writeSetting("ColorB_GraphicPanel", "65535");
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
  EXPECT_EQ(dialogs::colourSteps().size(), 22u);
  EXPECT_STREQ(dialogs::colourSteps()[18].element, "Linia");
}
