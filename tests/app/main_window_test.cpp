/*
 * Checks what the main window takes from the settings store when it is built and what it writes
 * back when it closes. Settings are therefore written before a window is constructed, and a test
 * that needs a second start builds a second window. Menu state is read from actions looked up by
 * object name, and messages to the user from the recorded inform texts.
 */
#include "app/main_window.h"
#include "core/settings.h"
#include "support/decimal_comma_locale.h"
#include "support/test_env.h"
#include "session/log_session.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Searches all descendants; a name that matches nothing gives null, which the callers use
// unchecked.
QAction* action(QWidget& w, const char* name) { return w.findChild<QAction*>(QLatin1String(name)); }

}  // namespace

TEST(MainWindow, StartsWithNoLogOpenInTheStoredLanguage) {
  app::MainWindow w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Brennik Avelor Viewer");
  EXPECT_EQ(w.objectName(), "Entrada");
  EXPECT_FALSE(action(w, "M_Closelog")->isEnabled());
  EXPECT_FALSE(action(w, "M_Delete")->isEnabled());
  EXPECT_FALSE(action(w, "M_View")->isEnabled());
  EXPECT_FALSE(action(w, "M_Finestra")->isVisible());
  EXPECT_TRUE(action(w, "M_Openlog")->isEnabled());
  EXPECT_TRUE(action(w, "M_Import")->isEnabled());
  EXPECT_FALSE(action(w, "GyroS")->isVisible());
  EXPECT_EQ(action(w, "M_File")->text(), "File");
  EXPECT_EQ(action(w, "M_QPrint(4)")->text(), "ALL");
  EXPECT_EQ(action(w, "M_Win(1)")->text(), "Filtered Graphic");
  EXPECT_EQ(action(w, "GyroSize(2)")->text(), "3");
  // The temporary byte array lives until the end of the full expression, so the pointer passed to
  // action() stays valid during the lookup.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(action(w, QString("M_ViewSel(%1)").arg(i).toLatin1())->isChecked());
  EXPECT_TRUE(action(w, "GyroSize(0)")->isChecked());
  EXPECT_FALSE(action(w, "M_Gyro")->isChecked());
}

// A language the program does not have reads as the default one, English.
TEST(MainWindow, LanguageSettingRelabelsTheMenus) {
  struct Case {
    const char* language;
    const char* file;
    const char* exit;
  };
  const Case cases[] = {
      {"2", "Fitxers", "Sortir"}, {"1", "Ficheros", "Salir"}, {"4", "Fichiers", "Sortir"}, {"9", "File", "Exit"}};
  for (const Case& c : cases) {
    // Each case needs a new window, built after the setting is written.
    core::writeSetting("Language", c.language);
    app::MainWindow w;
    EXPECT_EQ(action(w, "M_File")->text(), QString::fromUtf8(c.file)) << c.language;
    EXPECT_EQ(action(w, "M_exit")->text(), QString::fromUtf8(c.exit)) << c.language;
  }
}

TEST(MainWindow, RestoresViewsAndGyroFromTheSettings) {
  core::writeSetting("View_1", "0");
  core::writeSetting("GyroSize", "7");
  core::writeSetting("GyroVisible", "1");
  {
    app::MainWindow w;
    EXPECT_TRUE(action(w, "M_ViewSel(0)")->isChecked());
    EXPECT_FALSE(action(w, "M_ViewSel(1)")->isChecked());
    // 7 matches none of the three sizes, so no entry is checked.
    for (int n = 0; n < 3; ++n) EXPECT_FALSE(action(w, QString("GyroSize(%1)").arg(n).toLatin1())->isChecked());
    EXPECT_TRUE(action(w, "M_Gyro")->isChecked());
  }
  // View_1 is still "0" as far as this test wrote it, but with Save_View off the view starts
  // checked.
  core::writeSetting("Save_View", "0");
  app::MainWindow w;
  EXPECT_TRUE(action(w, "M_ViewSel(1)")->isChecked());
}

TEST(MainWindow, GyroPositionKeepsItsFractionUnderADecimalCommaLocale) {
  USE_DECIMAL_COMMA_LOCALE();
  core::writeSetting("GyroLeft", "1234.5");
  core::writeSetting("GyroTop", "-0.25");
  // One round would miss a comma written on exit; the second start has to read that text back.
  // Both values are exact in binary, so any difference comes from the conversion.
  for (int start = 0; start < 2; ++start) {  // stored, read back at the next start, stored again
    app::MainWindow w;
    w.show();
    action(w, "M_exit")->trigger();
  }
  EXPECT_EQ(core::readSetting("GyroLeft", "x"), "1234.5");
  EXPECT_EQ(core::readSetting("GyroTop", "x"), "-0.25");
}

TEST(MainWindow, EscAndExitCloseAndStoreTheGyroPosition) {
  core::writeSetting("GyroLeft", "1234.5");
  {
    app::MainWindow w;
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
  }
  EXPECT_EQ(core::readSetting("GyroLeft", "x"), "1234.5");
  // This test has not written GyroTop yet, so 600 is the window's own default, stored on closing.
  EXPECT_EQ(core::readSetting("GyroTop", "x"), "600");
  core::writeSetting("GyroTop", "77");
  app::MainWindow w;
  w.show();
  action(w, "M_exit")->trigger();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(core::readSetting("GyroTop", "x"), "77");
}

// The settings store reads 255 characters of a value: a longer tile template is said, not cut
// silently, and no tile is fetched from the cut address; other settings keep the 255 rule.
TEST(MainWindow, TileTemplateLongerThanTheStoreReadsIsTold) {
  const QString base = QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png?key=");
  core::writeSetting("Map_Background", "1");
  // Exactly 255 characters, the longest template that is still read whole: 39 of base and 216 of
  // padding. The loopback host keeps tile requests on this machine.
  core::writeSetting("Map_Tiles", base + QString(255 - base.size(), QLatin1Char('k')));
  core::writeSetting("Map_Attribution", QString(300, QLatin1Char('a')));
  {
    app::MainWindow w;
    // Runs what the constructor left queued, so that a message posted from there is counted too.
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(testing_env::informTexts().isEmpty());
  EXPECT_EQ(core::readSetting(core::setting::MapAttribution).size(), 255);

  core::writeSetting("Map_Tiles", base + QString(300, QLatin1Char('k')));
  app::MainWindow w;
  QCoreApplication::processEvents();
  // The list was empty after the first window, so this one text belongs to the second. ASSERT
  // guards the index below.
  ASSERT_EQ(testing_env::informTexts().size(), 1);
  EXPECT_TRUE(testing_env::informTexts()[0].contains("(setting \"Map_Tiles\") is longer than 255 characters"))
      << testing_env::informTexts()[0].toStdString();
}
