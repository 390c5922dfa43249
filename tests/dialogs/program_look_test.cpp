// The program's one look: the toolkit's dialogs and the program's own windows take the dark
// palette, while the main window's panels keep exactly the colours they set themselves.
#include "dialog_fixture.h"

#include "dialogs/program_look.h"
#include "views/colour_number.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>

using namespace dialog_test;

namespace {

const QColor kPale = views::colourFromNumber(dialogs::kPaleYellow);

// The colour the widget is drawn with near its top left corner, inside any frame.
QColor drawnBackground(QWidget& widget) {
  // A widget with a smaller size hint is enlarged, so the sampled pixel exists: a hint of 100 by
  // 30 becomes 120 by 80 and the sample lies at x 6, y 74.
  widget.resize(widget.sizeHint().expandedTo(QSize(120, 80)));
  return widget.grab().toImage().pixelColor(6, widget.height() - 6);
}

TEST(ProgramLook, EveryDialogIsDarkWhileThePanelsKeepTheirLook) {
  testing_env::installSampleLog(QStringLiteral("Demo"));
  app::MainWindow w;
  w.show();
  w.session().open(QStringLiteral("Demo"));
  settle();
  // The reference picture needs the window shown, the log open and the events settled, so that the
  // look is the one thing that changes before the second grab. The window must exist before the
  // look is applied, because panels built later would not show whether it repaints existing ones.
  const QImage before = w.centralWidget()->grab().toImage();
  dialogs::applyProgramLook(*qApp);
  settle();
  EXPECT_EQ(w.centralWidget()->grab().toImage(), before) << "the panels look as they did";

  QMessageBox box(QMessageBox::Information, QStringLiteral("Track"), QStringLiteral("Saved"), QMessageBox::Ok);
  QInputDialog input;
  QProgressDialog progress;
  QFileDialog files;
  // A native dialog is drawn by the platform and ignores the Qt palette, so the toolkit's own
  // version is asked for here and for the colours.
  files.setOption(QFileDialog::DontUseNativeDialog);
  QColorDialog colours;
  colours.setOption(QColorDialog::DontUseNativeDialog);
  for (QWidget* dialog : std::initializer_list<QWidget*>{&box, &input, &progress, &files, &colours}) {
    const char* name = dialog->metaObject()->className();
    EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(Qt::black)) << name;
    EXPECT_EQ(dialog->palette().color(QPalette::WindowText), kPale) << name;
    EXPECT_EQ(drawnBackground(*dialog), QColor(Qt::black)) << name;
  }

  action(w, "M_Stats")->trigger();
  action(w, "M_Exceedances")->trigger();
  action(w, "M_Logbook")->trigger();
  action(w, "M_About")->trigger();
  for (const char* name : {"StatsWindow", "ExceedanceWindow", "Logbook"}) {
    // These windows are opened after the look is applied and found by object name. The assertion
    // ends the test on a missing one, before its palette is read through a null pointer.
    QWidget* shown = w.findChild<QWidget*>(QLatin1String(name));
    ASSERT_NE(shown, nullptr) << name;
    EXPECT_EQ(shown->palette().color(QPalette::Window), QColor(Qt::black)) << name;
    EXPECT_EQ(shown->palette().color(QPalette::Text), kPale) << name;
  }
  QWidget* about = window("FormAbout");
  ASSERT_NE(about, nullptr);
  auto* aboutMenu = about->findChild<QMenuBar*>(QStringLiteral("MenuBar"));
  ASSERT_NE(aboutMenu, nullptr);
  EXPECT_EQ(aboutMenu->palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(aboutMenu->palette().color(QPalette::ButtonText), kPale);
  // The window is closed and its events handled while the main window still exists.
  about->close();
  settle();
}

}  // namespace
