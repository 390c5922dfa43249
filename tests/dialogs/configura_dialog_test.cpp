/*
 * Checks the settings dialog from the outside: a test stores values, opens the dialog, works its
 * widgets by object name, and then compares the store, the shared core::options() record and the
 * list of changes the main window sent. OK writes the settings and updates the record, Cancel and
 * the close box leave both alone, and colour buttons store at once. The dialog opens from the
 * menu, where the call returns while it is still open, or through askExportOptions, which returns
 * only once it is closed.
 */
#include "dialog_fixture.h"

#include "core/options.h"
#include "dialogs/configura_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace dialog_test;

namespace {

// trigger() returns with the dialog still on screen, so the caller can go on and work its widgets.
// The result is null if no such window is open.
QWidget* openFromMenu(app::MainWindow& w) {
  action(w, "M_Settings")->trigger();
  return window("Configura");
}

QPushButton* button(QWidget* d, const QString& name) { return child<QPushButton>(d, name); }
QRadioButton* option(QWidget* d, const QString& name) { return child<QRadioButton>(d, name); }
QCheckBox* check(QWidget* d, const QString& name) { return child<QCheckBox>(d, name); }

}  // namespace

TEST(SettingsDialog, OkAtOnceStoresEveryDefaultAndSendsOnlyColours) {
  app::MainWindow w;
  w.show();
  // Recording starts before the dialog opens, so a message sent merely by opening it would be
  // caught too.
  auto seen = recordChanges(w);
  QWidget* d = openFromMenu(w);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(dialogs::inputBlocked(&w));
  button(d, "Command1")->click();
  settle();

  EXPECT_EQ(*seen, QStringList{"colours"});
  EXPECT_FALSE(dialogs::inputBlocked(&w));
  EXPECT_EQ(window("Configura"), nullptr);
  const std::pair<const char*, const char*> expected[] = {
      {"Language", "3"},       {"Save_Filters", "1"},  {"Save_View", "1"},     {"Draw_Neg", "1"},
      {"Export1", "1"},        {"Export2", "0"},       {"Export3", "0"},       {"Export4", "0"},
      {"Export5", "0"},        {"StartEnd", "0"},      {"Export_Step_1", "3"}, {"Export_Step_2", "10"},
      {"Export_Step_3", "10"}, {"Export_Step_4", "4"}, {"Export_Step_5", "2"}, {"Export_Step_6", "1"},
      {"ExportType", "0"},     {"GraphicType", "0"},   {"HighType", "0"},      {"IdPoint", ""},
  };
  for (const auto& [name, value] : expected) {
    // stored() tells a written value from a missing one. readSetting could not show that OK wrote
    // anything, as it gives a default for a missing setting.
    ASSERT_TRUE(stored(name).has_value()) << name;
    EXPECT_EQ(*stored(name), QString::fromLatin1(value)) << name;
  }
  // IdPoint is stored as an empty text, which counts as unset, so reading it gives the default
  // blank.
  EXPECT_EQ(core::readSetting(core::setting::IdPoint), " ");
  const core::Options& o = core::options();
  EXPECT_EQ(o.language, 3);
  EXPECT_EQ(o.markPoints, 1);
  // With nothing stored, loadOptions sets this option to 1, but the dialog opens with the box
  // unticked. Pressing OK without touching anything therefore changes it to 0.
  EXPECT_EQ(o.askBeforeExport, 0);
  EXPECT_EQ(o.everyNthPoint, 3);
  EXPECT_EQ(o.speedStep10To25, 4);
  EXPECT_EQ(o.speedStepAbove50, 1);
}

TEST(SettingsDialog, OpensWithTheStoredValues) {
  const std::pair<const char*, const char*> values[] = {
      {"Language", "4"},      {"Save_Filters", "0"},     {"Save_View", "1"},     {"Draw_Neg", "0"},
      {"Export3", "1"},       {"Export4", "0"},          {"Export5", "1"},       {"StartEnd", "1"},
      {"Export_Step_1", "7"}, {"Export_Step_2", "25.5"}, {"Export_Step_6", "9"}, {"ExportType", "1"},
      {"GraphicType", "1"},   {"HighType", "1"},         {"IdPoint", "RPM"},     {"Export1", "0"},
  };
  for (const auto& [name, value] : values) core::writeSetting(name, value);
  app::MainWindow w;
  // The channel list in ComboId is filled from the session's columns, so they are built before the
  // dialog opens. This header gives the 18 entries counted below.
  w.session().columns().build(QString::fromLatin1(kHeader18), core::storedColumnSettings(logdata::kMaxColumns));
  QWidget* d = openFromMenu(w);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(child<QComboBox>(d, "Combo1")->currentText(), QString::fromUtf8("Français"));
  EXPECT_FALSE(check(d, "Check1")->isChecked());
  EXPECT_TRUE(check(d, "Check2")->isChecked());
  EXPECT_FALSE(check(d, "Check4")->isChecked());
  // Export1 is stored as "0" and Export2 is not stored, so neither button of the pair is checked.
  EXPECT_FALSE(option(d, "Option1(0)")->isChecked());
  EXPECT_FALSE(option(d, "Option1(1)")->isChecked());
  // Check3(0) to Check3(3) stand for Export3, Export4, Export5 and StartEnd, in that order.
  const bool checks[] = {true, false, true, true};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(check(d, QString("Check3(%1)").arg(i))->isChecked(), checks[i]) << i;
  EXPECT_EQ(child<QLineEdit>(d, "Text1")->text(), "7");
  EXPECT_EQ(child<QLineEdit>(d, "Text2")->text(), "25.5");
  // Text3(0) to Text3(3) show Export_Step_3 to Export_Step_6. The first was not stored and shows
  // its default 10; the last shows the stored 9.
  EXPECT_EQ(child<QLineEdit>(d, "Text3(0)")->text(), "10");
  EXPECT_EQ(child<QLineEdit>(d, "Text3(3)")->text(), "9");
  EXPECT_TRUE(option(d, "Option2(1)")->isChecked());
  EXPECT_TRUE(option(d, "Option3(1)")->isChecked());
  EXPECT_TRUE(option(d, "Option4(1)")->isChecked());
  auto* ids = child<QComboBox>(d, "ComboId");
  EXPECT_EQ(ids->count(), 18);
  EXPECT_EQ(ids->itemText(16), "GPS Height");
  EXPECT_EQ(ids->currentText(), "RPM");
  // Captions in the stored language; the fixed ones stay.
  EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Paramètres"));
  EXPECT_EQ(button(d, "Command1")->text(), "Valider");
  EXPECT_EQ(child<QGroupBox>(d, "Frame4")->title(), "Separation des Mark Points");
  EXPECT_EQ(child<QGroupBox>(d, "Frame1")->title(), "Export Map");
  EXPECT_EQ(check(d, "Check3(3)")->text(), "START-END Labels");
  EXPECT_EQ(child<QLabel>(d, "LabelSpeed(0)")->text(), "Jusqu'a 10 - 1/");
  EXPECT_EQ(button(d, "Command1")->toolTip(), "Validar");

  // OK puts the minimum-distance choice and the boxes as they stand.
  core::options().minimumDistance = 0;
  button(d, "Command1")->click();
  // No export kind was checked when the dialog opened, and OK keeps it that way instead of
  // choosing one.
  EXPECT_EQ(core::readSetting(core::setting::Export1), "0");
  EXPECT_EQ(core::readSetting(core::setting::ExportType), "1");
  EXPECT_EQ(core::readSetting(core::setting::HighType), "1");
  EXPECT_EQ(core::readSetting(core::setting::IdPoint), "RPM");
  EXPECT_EQ(core::options().minimumDistance, 26);  // 25.5 rounds to the even neighbour
  EXPECT_EQ(core::options().markInterval, 1);
  EXPECT_EQ(core::options().graphScale, 1);
}

TEST(SettingsDialog, LanguageChangeRelabelsTheMenus) {
  app::MainWindow w;
  auto seen = recordChanges(w);
  QWidget* d = openFromMenu(w);
  auto* languages = child<QComboBox>(d, "Combo1");
  languages->setCurrentIndex(languages->findText("Català"));
  button(d, "Command1")->click();
  // The order counts as well: the language change is sent before the colours, each exactly once.
  EXPECT_EQ(*seen, (QStringList{"language", "colours"}));
  EXPECT_EQ(core::readSetting(core::setting::Language), "2");
  EXPECT_EQ(core::options().language, 2);
  EXPECT_EQ(action(w, "M_File")->text(), "Fitxers");
  EXPECT_EQ(action(w, "M_Settings")->text(), "Ajustaments");
}

TEST(SettingsDialog, LanguageListWithoutSelectionLeavesTheLanguage) {
  struct Case {
    const char* stored;
    bool typeOver;
  };
  // There are two ways to have no language selected: a stored number that is not in the list, and
  // text typed over the entry. setEditText leaves currentIndex where it was, so the index alone
  // does not reveal the second case.
  for (const Case c : {Case{"9", false}, Case{"3", true}}) {
    core::writeSetting("Language", c.stored);
    app::MainWindow w;
    // 5 matches neither stored value, so if OK wrote the language into the options, it would show.
    core::options().language = 5;
    auto seen = recordChanges(w);
    QWidget* d = openFromMenu(w);
    auto* languages = child<QComboBox>(d, "Combo1");
    if (c.typeOver)
      languages->setEditText("Deutsch");
    else
      EXPECT_EQ(languages->currentIndex(), -1);
    button(d, "Command1")->click();
    EXPECT_EQ(core::readSetting(core::setting::Language), c.stored);
    EXPECT_EQ(core::options().language, 5);
    EXPECT_EQ(*seen, QStringList{"colours"});
    settle();
  }
}

TEST(SettingsDialog, BothExportKindsStoredOpenWithLinesAndStoreOnlyLines) {
  core::writeSetting("Export1", "1");
  core::writeSetting("Export2", "1");
  app::MainWindow w;
  QWidget* d = openFromMenu(w);
  // A pair of radio buttons can show only one choice, so with both settings at "1" the second
  // button wins. OK then stores that single choice, which clears Export1.
  EXPECT_FALSE(option(d, "Option1(0)")->isChecked());
  EXPECT_TRUE(option(d, "Option1(1)")->isChecked());
  button(d, "Command1")->click();
  EXPECT_EQ(core::readSetting(core::setting::Export1), "0");
  EXPECT_EQ(core::readSetting(core::setting::Export2), "1");
  EXPECT_EQ(core::options().markPoints, 0);
  EXPECT_EQ(core::options().trackLines, 1);
}

TEST(SettingsDialog, StepBoxesAreStoredAsTypedAndReadAsNumbers) {
  core::writeSetting("Export_Step_3", "abc");
  app::MainWindow w;
  // 7 differs from both defaults, 10 and 4, so the values checked below can only have been set by
  // OK.
  core::options().speedStepUpTo10 = 7;
  core::options().speedStep10To25 = 7;
  QWidget* d = openFromMenu(w);
  EXPECT_EQ(child<QLineEdit>(d, "Text3(0)")->text(), "abc");
  child<QLineEdit>(d, "Text3(1)")->setText("99999");  // no 16-bit number: the setting's default, as at start-up
  child<QLineEdit>(d, "Text1")->setText(" 12x");
  button(d, "Command1")->click();
  // The text is stored as typed, even when it is not a number, and only the option falls back to
  // its default. The setting and the option can therefore differ after OK.
  EXPECT_EQ(core::readSetting(core::setting::ExportStep3), "abc");
  EXPECT_EQ(core::options().speedStepUpTo10, 10);
  EXPECT_EQ(core::readSetting(core::setting::ExportStep4), "99999");
  EXPECT_EQ(core::options().speedStep10To25, 4);
  // The outer blank is dropped but the "x" stays in the store; the option takes the leading
  // number, 12.
  EXPECT_EQ(core::readSetting(core::setting::ExportStep1), "12x");
  EXPECT_EQ(core::options().everyNthPoint, 12);
}

TEST(SettingsDialog, SpeedBoxesAreEnabledOnlyForTheSpeedRule) {
  core::writeSetting("ExportType", "2");
  app::MainWindow w;
  QWidget* d = openFromMenu(w);
  for (int r = 0; r < 4; ++r) EXPECT_TRUE(child<QLineEdit>(d, QString("Text3(%1)").arg(r))->isEnabled());
  // The four speed boxes follow the radio button at once, without OK. Only rule 2 enables them,
  // while Text1 and Text2 stay enabled under rule 1 as well.
  option(d, "Option2(0)")->click();
  for (int r = 0; r < 4; ++r) EXPECT_FALSE(child<QLineEdit>(d, QString("Text3(%1)").arg(r))->isEnabled());
  option(d, "Option2(1)")->click();
  EXPECT_FALSE(child<QLineEdit>(d, "Text3(0)")->isEnabled());
  EXPECT_TRUE(child<QLineEdit>(d, "Text1")->isEnabled());
  EXPECT_TRUE(child<QLineEdit>(d, "Text2")->isEnabled());
}

TEST(SettingsDialog, StoredIndexesOutsideTheOptionsKeepTheDesignedChoices) {
  core::writeSetting("ExportType", "5");
  core::writeSetting("GraphicType", "3");
  app::MainWindow w;
  // Set to something other than the default 0, so that OK leaving it alone can be told from OK
  // resetting it.
  core::options().graphScale = 1;
  QWidget* d = openFromMenu(w);
  // The two groups treat an unknown index differently. ExportType 5 falls back to the first
  // button, and OK stores "0". GraphicType 3 leaves both buttons unchecked, and OK then changes
  // neither the setting nor the option.
  EXPECT_TRUE(option(d, "Option2(0)")->isChecked());
  EXPECT_FALSE(child<QLineEdit>(d, "Text3(0)")->isEnabled());
  EXPECT_FALSE(option(d, "Option3(0)")->isChecked());
  EXPECT_FALSE(option(d, "Option3(1)")->isChecked());
  button(d, "Command1")->click();
  EXPECT_EQ(core::readSetting(core::setting::ExportType), "0");
  EXPECT_EQ(core::readSetting(core::setting::GraphicType), "3");
  EXPECT_EQ(core::options().graphScale, 1);
}

TEST(SettingsDialog, ColourButtonsStoreAtOnceAndCancelKeepsThem) {
  // Colours are stored as one number with red in the lowest byte and blue in the highest of three.
  // 16711680 is 255 * 65536, pure blue; 255 is red; 65535 is 255 + 255 * 256, red and green
  // together, which gives yellow.
  core::writeSetting("ColorB_GraphicPanel", "16711680");
  app::MainWindow w;
  auto seen = recordChanges(w);
  QWidget* d = openFromMenu(w);
  auto* pointer = child<QLabel>(d, "Label2(4)");
  EXPECT_EQ(pointer->palette().color(QPalette::Window), QColor(0, 0, 255));
  EXPECT_EQ(child<QLabel>(d, "Label2(0)")->palette().color(QPalette::WindowText), QColor(0, 255, 0));
  // Row 4 has a button for its foreground colour but none for its background.
  EXPECT_EQ(d->findChild<QPushButton*>("Color_Back(4)"), nullptr);

  // The answer is queued before the click, because the click itself asks the colour service and
  // uses the reply at once.
  testing_env::services().colours.queue(255u);
  button(d, "Color_Back(1)")->click();
  EXPECT_EQ(core::readSetting("ColorB_MapPanel", "x"), "255");
  EXPECT_EQ(child<QLabel>(d, "Label2(1)")->palette().color(QPalette::Window), QColor(255, 0, 0));
  testing_env::services().colours.queue(65535u);
  button(d, "Color_Fore(4)")->click();
  EXPECT_EQ(core::readSetting("ColorF_Pointer", "x"), "65535");
  EXPECT_EQ(pointer->palette().color(QPalette::WindowText), QColor(255, 255, 0));
  // A cancelled colour dialog stores nothing.
  testing_env::services().colours.queue(std::nullopt);
  button(d, "Color_Fore(2)")->click();
  // A default returned by readSetting could hide a write, so this checks that the key itself is
  // absent.
  EXPECT_FALSE(stored("ColorF_ListPanel").has_value());

  button(d, "Command2")->click();
  settle();
  // Cancel sends no message, even though two colours are already in the store; it does not take
  // them back, and it writes none of the other settings.
  EXPECT_TRUE(seen->isEmpty());
  EXPECT_FALSE(dialogs::inputBlocked(&w));
  EXPECT_EQ(core::readSetting("ColorB_MapPanel", "x"), "255");
  EXPECT_FALSE(stored("Export1").has_value());
  // The cancelled request counts too: three clicks, three calls.
  EXPECT_EQ(testing_env::services().colours.callCount(), 3);
}

TEST(SettingsDialog, DataColoursNeedAnOpenLog) {
  app::MainWindow w;
  QWidget* d = openFromMenu(w);
  EXPECT_FALSE(button(d, "Command3")->isEnabled());
  // Without a log the session has no columns, so there are no channels to list.
  EXPECT_EQ(child<QComboBox>(d, "ComboId")->count(), 0);
  button(d, "Command2")->click();
  settle();
  // The log is opened while no dialog is up, and the button is then checked on a newly opened one.
  w.session().open("Demo");
  d = openFromMenu(w);
  EXPECT_TRUE(button(d, "Command3")->isEnabled());
}

TEST(SettingsDialog, NeitherEscNorEnterCloseItButTheCloseBoxDoes) {
  app::MainWindow w;
  QWidget* d = openFromMenu(w);
  // A QDialog normally closes on Escape, and Enter presses its default button. Here neither key
  // may do so, or a stray key press would drop or store the edits.
  QTest::keyClick(d, Qt::Key_Escape);
  QTest::keyClick(d, Qt::Key_Return);
  EXPECT_TRUE(d->isVisible());
  EXPECT_TRUE(dialogs::inputBlocked(&w));
  auto seen = recordChanges(w);
  // Closing the window works like Cancel: nothing is stored and nothing is sent.
  d->close();
  settle();
  EXPECT_EQ(window("Configura"), nullptr);
  EXPECT_FALSE(dialogs::inputBlocked(&w));
  EXPECT_TRUE(seen->isEmpty());
  EXPECT_FALSE(stored("Export1").has_value());
}

TEST(SettingsDialog, ExportOnlyArrangementShowsOnlyTheExportGroupAndSendsNoColours) {
  app::MainWindow w;
  auto seen = recordChanges(w);
  bool checked = false;
  // askExportOptions blocks until the dialog closes, so the checks are queued beforehand and run
  // in the dialog's own event loop. The lambda has to close the dialog itself, or the call below
  // would not return.
  QTimer::singleShot(0, [&] {
    QWidget* d = window("Configura");
    ASSERT_NE(d, nullptr);
    // A failed ASSERT leaves only the lambda, and a timer that never fires fails nothing. The flag
    // lets the test confirm afterwards that the checks really ran.
    checked = true;
    EXPECT_TRUE(d->isModal());
    auto* frame1 = child<QGroupBox>(d, "Frame1");
    // At 15 twips to the pixel, 210 twips are 14 pixels.
    EXPECT_EQ(frame1->y(), 14);  // 210 twips
    EXPECT_FALSE(child<QGroupBox>(d, "Frame2")->isVisible());
    EXPECT_FALSE(child<QGroupBox>(d, "Frame3")->isVisible());
    EXPECT_FALSE(child<QComboBox>(d, "Combo1")->isEnabled());
    EXPECT_FALSE(check(d, "Check1")->isEnabled());
    EXPECT_FALSE(check(d, "Check2")->isEnabled());
    EXPECT_TRUE(check(d, "Check4")->isEnabled());
    auto* ok = button(d, "Command1");
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the first row
    // below it. 200 twips are 13.3 pixels; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(ok->y(), frame1->geometry().bottom() + 1 + 13, 1);  // 200 twips below the group
    EXPECT_NEAR(d->height(), ok->geometry().bottom() + 1 + 7, 1);   // 500 twips less the title bar
    // Check3(2) is the Export5 box, which was unticked, so this click leads to the "1" checked
    // after the call returns.
    check(d, "Check3(2)")->click();
    ok->click();
  });
  dialogs::askExportOptions(&w, w.session());
  EXPECT_TRUE(checked);
  EXPECT_TRUE(seen->isEmpty());
  EXPECT_EQ(core::readSetting(core::setting::Export5InDialog), "1");
  EXPECT_EQ(core::options().askBeforeExport, 1);
  EXPECT_EQ(core::readSetting(core::setting::Language), "3");
  settle();
  EXPECT_EQ(window("Configura"), nullptr);
}

TEST(SettingsDialog, ExportOnlyCancelReturnsWithNothingStored) {
  app::MainWindow w;
  // Queued first for the same reason as above: the call below returns only once this click has
  // closed the dialog.
  QTimer::singleShot(0, [] {
    if (QWidget* d = window("Configura")) button(d, "Command2")->click();
  });
  dialogs::askExportOptions(&w, w.session());
  EXPECT_FALSE(stored("Export1").has_value());
  EXPECT_FALSE(dialogs::inputBlocked(&w));
}

namespace {

TEST(SettingsDialog, MapBackgroundBoxStoresTheSettingInEveryLanguage) {
  const char* captions[] = {"Mapa de fondo", "Mapa de fons", "Map background", "Fond de carte"};
  for (int language = 1; language <= 4; ++language) {
    core::writeSetting("Language", QString::number(language));
    core::options().language = static_cast<std::int16_t>(language);
    // Odd languages start with the box off and even ones with it on, so the loop covers both
    // directions: language 1 goes from "0" to "1", language 2 from "1" to "0".
    core::writeSetting("Map_Background", language % 2 ? "0" : "1");
    app::MainWindow w;
    QWidget* d = openFromMenu(w);
    ASSERT_NE(d, nullptr);
    QCheckBox* box = check(d, "CheckMap");
    EXPECT_EQ(box->text(), QString::fromUtf8(captions[language - 1]));
    EXPECT_EQ(box->isChecked(), language % 2 == 0);
    box->setChecked(!box->isChecked());
    button(d, "Command1")->click();
    EXPECT_EQ(core::readSetting(QStringLiteral("Map_Background"), QString()), language % 2 ? "1" : "0");
  }
}

TEST(SettingsDialog, ShowsTheTileServerAndItsCreditAndStoresOnlyWhatWasEdited) {
  app::MainWindow w;
  QWidget* d = openFromMenu(w);
  ASSERT_NE(d, nullptr);
  QLineEdit* address = child<QLineEdit>(d, "TextMapTiles");
  QLineEdit* credit = child<QLineEdit>(d, "TextMapAttribution");
  // Nothing is stored yet, so both boxes show the defaults that readSetting supplies.
  EXPECT_EQ(address->text(), core::readSetting(core::setting::MapTiles));
  EXPECT_EQ(credit->text(), core::readSetting(core::setting::MapAttribution));
  button(d, "Command1")->click();
  // Unlike the settings that OK writes even when they are untouched, these two stay absent, so a
  // default that is changed later still reaches the user.
  EXPECT_FALSE(stored("Map_Tiles").has_value()) << "an untouched default is not written";
  EXPECT_FALSE(stored("Map_Attribution").has_value());

  d = openFromMenu(w);
  // The earlier pointers belong to the dialog that was just closed, so the fields are looked up
  // again in the new one.
  address = child<QLineEdit>(d, "TextMapTiles");
  credit = child<QLineEdit>(d, "TextMapAttribution");
  address->selectAll();
  // The keys replace the selected text. Typing marks a QLineEdit as modified, whereas setText()
  // clears that mark, so this is an edit as a user would make it. The blanks at both ends must be
  // gone from the stored address.
  QTest::keyClicks(address, " http://127.0.0.1:8080/{z}/{x}/{y}.png ");
  credit->selectAll();
  QTest::keyClicks(credit, "Local tiles");
  button(d, "Command1")->click();
  EXPECT_EQ(stored("Map_Tiles"), QStringLiteral("http://127.0.0.1:8080/{z}/{x}/{y}.png"));
  EXPECT_EQ(stored("Map_Attribution"), QStringLiteral("Local tiles"));
  d = openFromMenu(w);
  EXPECT_EQ(child<QLineEdit>(d, "TextMapTiles")->text(), QStringLiteral("http://127.0.0.1:8080/{z}/{x}/{y}.png"));
  EXPECT_EQ(child<QLineEdit>(d, "TextMapTiles")->maxLength(), 255) << "no more than the settings keep";
}

}  // namespace
