/*
 * Drives the about window through the main window's menu and the message window directly. Windows
 * are found by object name, and settle() runs before a closed one is looked for. The about window
 * leaves the main window usable and exists at most once, while the message window shows itself on
 * construction.
 */
#include "dialog_fixture.h"

#include "dialogs/about_window.h"
#include "dialogs/message_window.h"

#include <QLabel>
#include <QPushButton>

using namespace dialog_test;

TEST(AboutWindow, OneWindowWithTheVersionClosedByButtonOrMenu) {
  // Stored before the main window is built, so the captions below come out in Catalan.
  core::writeSetting("Language", "2");
  app::MainWindow w;
  w.show();
  for (const char* closer : {"Command1", "M_exit"}) {
    action(w, "M_About")->trigger();
    // Triggering the menu entry again must not open a second window.
    action(w, "M_About")->trigger();
    settle();
    EXPECT_EQ(countWindows("FormAbout"), 1);
    QWidget* about = window("FormAbout");
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(dialogs::inputBlocked(&w));
    EXPECT_EQ(child<QLabel>(about, "Label1")->text(), "Data viewer for Brennik Avelor V1.2.0");
    EXPECT_EQ(about->windowTitle(), "Sobre el programa");
    EXPECT_EQ(child<QPushButton>(about, "Command1")->text(), "Sortir");
    EXPECT_EQ(action(*about, "M_exit")->text(), "Sortir");
    if (QLatin1String(closer) == QLatin1String("Command1"))
      child<QPushButton>(about, "Command1")->click();
    else
      action(*about, "M_exit")->trigger();
    settle();
    EXPECT_EQ(countWindows("FormAbout"), 0) << closer;
  }
}

TEST(MessageWindow, BorderlessLineShownAtOnce) {
  app::MainWindow w;
  auto* m = new dialogs::MessageWindow(&w);
  EXPECT_TRUE(m->isVisible());
  EXPECT_TRUE(m->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(m->objectName(), "Missatge");
  m->setText("Generating Excel 40%");
  auto* line = child<QLabel>(m, "Label1");
  EXPECT_EQ(line->text(), "Generating Excel 40%");
  EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_TRUE(line->font().bold());
  // The label must be wide enough for the whole new text.
  EXPECT_GE(line->width(), line->sizeHint().width());
  m->close();
  settle();
  EXPECT_EQ(window("Missatge"), nullptr);
}
