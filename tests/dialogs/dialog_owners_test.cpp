#include "dialog_fixture.h"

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
  w.session().columns().build(QStringLiteral("Date,Time,Cycle,RPM,EGT"));
  w.session().open("Demo");
  w.show();
  for (const char* item : {"M_Settings", "M_Filters"}) {
    const char* name = QLatin1String(item) == QLatin1String("M_Settings") ? "Configura" : "Filtrar";
    action(w, item)->trigger();
    QWidget* dialog = window(name);
    ASSERT_NE(dialog, nullptr) << name;
    EXPECT_EQ(ownerOf(dialog), w.windowHandle()) << name;
    EXPECT_FALSE(w.isEnabled()) << name;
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
    EXPECT_TRUE(w.isEnabled()) << name;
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
  EXPECT_FALSE(w.isEnabled());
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
