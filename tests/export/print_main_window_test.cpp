// The print menu and the spreadsheet export driven through the real main window on the sample log.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include "app/main_window.h"
#include "core/settings.h"
#include "export/print_commands.h"
#include "export/spreadsheet_cells.h"
#include "print_fixture.h"
#include "spreadsheet_fixture.h"
#include "support/test_env.h"
#include "session/log_session.h"

namespace {

using exporting::PrintView;

// Triggers the real menu actions on an open sample log and checks the PDFs and workbooks that come
// out. The fixture shows the window and opens the log, the tests trigger actions by object name,
// and the results are picked up from the printer, prompts and shell of the test services. PDFs are
// then read back as text and workbooks cell by cell. The job line test builds its own window
// instead, because it must clear a service pointer first.
class MainWindowExports : public ::testing::Test {
 protected:
  // The window member is already constructed when this body runs. The filter setting and the
  // sample log are put in place before open, which is the step that loads the log.
  MainWindowExports() {
    // Pump (channel 5) hidden by the channel filter.
    core::writeSetting(QStringLiteral("Filter_5"), QStringLiteral("0"));
    testing_env::installSampleLog();
    window.show();
    window.session().open(QStringLiteral("Demo_Flight"));
  }
  ~MainWindowExports() override {
    // An exported workbook has a folder of its own, so the whole folder is removed. The check of
    // the ending keeps the folders of other opened files out of this.
    for (const QString& path : testing_env::services().shell.opened)
      if (path.endsWith(QLatin1String(".xlsx"))) QDir(QFileInfo(path).absolutePath()).removeRecursively();
  }
  // A failed assertion here leaves only this helper, and the calling test goes on. The enabled
  // check matters because triggering a disabled action does nothing, which would otherwise show up
  // only as a missing result later.
  void trigger(const char* name) {
    QAction* a = window.findChild<QAction*>(QLatin1String(name));
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
  }
  // The labels are found by names that carry their index, such as "Label1(3)" for k = 3.
  QLabel* legendLabel(int k) { return window.findChild<QLabel*>(QStringLiteral("Label1(%1)").arg(k)); }

  app::MainWindow window;
};

TEST_F(MainWindowExports, PrintAllGivesMapGraphAndListOfTheOpenLog) {
  trigger("M_QPrint(4)");
  const platform::PdfOnlyPrinter& printer = testing_env::services().printer;
  ASSERT_EQ(printer.documents.size(), 3);
  EXPECT_TRUE(printer.documents[0].endsWith(QLatin1String("Map")));
  EXPECT_TRUE(printer.documents[1].endsWith(QLatin1String("Graphic")));
  EXPECT_TRUE(printer.documents[2].endsWith(QLatin1String("List")));
  const QString map = exporting::printPdfPath(PrintView::Map, QStringLiteral("Demo_Flight"));
  const QString graph = exporting::printPdfPath(PrintView::Graph, QStringLiteral("Demo_Flight"));
  const QString list = exporting::printPdfPath(PrintView::List, QStringLiteral("Demo_Flight"));
  // Words are compared whole, and the underscore keeps the log's name one word, so a count of 1
  // means that the name is printed exactly once.
  EXPECT_EQ(printtest::wordsNamed(map, QStringLiteral("Demo_Flight")).size(), 1u);
  EXPECT_EQ(printtest::wordsNamed(graph, QStringLiteral("Demo_Flight")).size(), 1u);

  // The legend: the shown labels of `Label1`, not the hidden ones.
  const QString graphText = printtest::pageTexts(graph).join(QString());
  int shown = 0;
  for (int k = 0; k < 25; ++k) {
    QLabel* label = legendLabel(k);
    ASSERT_NE(label, nullptr) << k;
    // isHidden tells whether the label itself was hidden, whatever the state of its parents, which
    // is what the filter decides.
    if (label->isHidden()) continue;
    ++shown;
    EXPECT_TRUE(graphText.contains(label->text())) << label->text().toStdString();
  }
  // Guards the loop above, which would pass without checking anything if all labels were hidden.
  EXPECT_GE(shown, 10);
  EXPECT_TRUE(graphText.contains(QStringLiteral("RPM")));
  EXPECT_FALSE(graphText.contains(QStringLiteral("Pump"))) << "hidden by the filter";

  // The list: every row of the log, the header on every page.
  const QStringList pages = printtest::pageTexts(list);
  ASSERT_GT(pages.size(), 10);
  const QString header = window.findChild<QLabel*>(QStringLiteral("Eti_Llista"))->text().simplified();
  EXPECT_FALSE(header.contains(QStringLiteral("Pump")));
  int rows = 0;
  for (const QString& page : pages) {
    // The first line that is not empty must be the header. Both sides are simplified because the
    // text layout fills the gaps between columns with a varying number of blanks.
    EXPECT_EQ(page.split(QLatin1Char('\n'), Qt::SkipEmptyParts).front().simplified().toStdString(),
              header.toStdString());
    EXPECT_TRUE(page.contains(QStringLiteral("Brennik AvelorViewer V1.2.0")));
    // A row carries its date once, so the dates summed over the pages count the rows. A row lost
    // or repeated at a page break would change the total.
    rows += int(page.count(QStringLiteral("18/07/16")));
  }
  EXPECT_EQ(rows, 3000);
}

TEST_F(MainWindowExports, EachViewsItemPrintsThatViewOnly) {
  trigger("M_QPrint(0)");
  trigger("M_QPrint(1)");
  trigger("M_QPrint(2)");
  const platform::PdfOnlyPrinter& printer = testing_env::services().printer;
  ASSERT_EQ(printer.documents.size(), 3);
  EXPECT_TRUE(printer.documents[0].endsWith(QLatin1String("Map")));
  EXPECT_TRUE(printer.documents[1].endsWith(QLatin1String("List")));
  EXPECT_TRUE(printer.documents[2].endsWith(QLatin1String("Graphic")));
  EXPECT_EQ(testing_env::services().prompts.calls().size(), 3u) << "each command tells where its PDF is";
}

TEST_F(MainWindowExports, ExportLogWritesTheWholeLogWithTheFilteredColumnEmpty) {
  // The answer has to be queued before the trigger, since the question is asked while the action
  // runs.
  testing_env::services().prompts.queueAnswer(platform::Answer::Yes);
  trigger("M_ExportTrack");
  ASSERT_EQ(testing_env::services().shell.opened.size(), 1);
  const sheettest::Sheet sheet = sheettest::readSheet(testing_env::services().shell.opened.front());
  EXPECT_EQ(sheet.title(), QStringLiteral("Demo_Flight"));
  // 3000 log rows and the header row.
  EXPECT_EQ(sheet.maxRow(), 3001);
  EXPECT_EQ(sheet.value(QStringLiteral("A1")).toString(), QStringLiteral("Date"));
  // Channels map to columns from zero, so channel 5 is column F. It stays empty and the later
  // channels keep their columns.
  EXPECT_TRUE(sheet.value(QStringLiteral("F1")).isNull()) << "Pump is filtered out";
  EXPECT_TRUE(sheet.value(QStringLiteral("F2")).isNull());
  EXPECT_EQ(sheet.fillColour(QStringLiteral("R1")), QStringLiteral("FF0000C0")) << "the header range ends at Notes";
  EXPECT_EQ(sheet.value(QStringLiteral("A2")).toString(), QStringLiteral(" 18/07/2016"));
  EXPECT_EQ(sheet.value(QStringLiteral("C2")).toInt(), 1);
  EXPECT_EQ(sheet.type(QStringLiteral("D2")), QStringLiteral("n"));
}

TEST_F(MainWindowExports, ExportLogInWindowModeTakesTheFramesRows) {
  trigger("M_Win(1)");
  testing_env::services().prompts.queueAnswer(platform::Answer::Yes);
  trigger("M_ExportTrack");
  ASSERT_EQ(testing_env::services().shell.opened.size(), 1);
  const sheettest::Sheet sheet = sheettest::readSheet(testing_env::services().shell.opened.front());
  // 3000 rows: the frames stand at 299.9 and 2699.1, the nearest rows 300 and 2699.
  EXPECT_EQ(sheet.maxRow(), 2401);
  // Rows 300 to 2699 are 2400 rows, which with the header end at sheet row 2401. Log row r goes to
  // sheet row r - 298 and has cycle r + 1, so the last one shows 2700.
  EXPECT_EQ(sheet.value(QStringLiteral("C2")).toInt(), 301) << "row 300 has cycle 301";
  EXPECT_EQ(sheet.value(QStringLiteral("C2401")).toInt(), 2700);
}

TEST(MainWindowJobLine, ExportLogShowsItsLineOnTheWindowThatRunsIt) {
  platform::services().jobMessages = nullptr;  // nothing but the window puts it there
  testing_env::installSampleLog();
  app::MainWindow window;
  window.show();
  window.session().open(QStringLiteral("Demo_Flight"));
  QStringList seen;
  bool onTheWindow = true;
  QTimer probe;
  // A timer of zero interval fires whenever events are processed. The export runs inside trigger,
  // so the probe sees the line only if the job lets events through.
  probe.setInterval(0);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != QStringLiteral("Missatge") || !w->isVisible()) continue;
      // Once a line is seen with another parent this stays false, even if later ones are right.
      onTheWindow = onTheWindow && w->parentWidget() == &window;
      QLabel* label = w->findChild<QLabel*>(QStringLiteral("Label1"));
      if (label && (seen.isEmpty() || seen.back() != label->text())) seen << label->text();
    }
  });
  probe.start();
  testing_env::services().prompts.queueAnswer(platform::Answer::Yes);
  QAction* item = window.findChild<QAction*>(QStringLiteral("M_ExportTrack"));
  ASSERT_NE(item, nullptr);
  item->trigger();
  probe.stop();

  ASSERT_EQ(testing_env::services().shell.opened.size(), 1);
  // There is no fixture here to clean up, so the workbook's folder is removed by hand.
  QDir(QFileInfo(testing_env::services().shell.opened.front()).absolutePath()).removeRecursively();
  // Needed before the check of onTheWindow, which starts as true and would also hold if no line
  // had ever appeared.
  ASSERT_FALSE(seen.isEmpty());
  EXPECT_EQ(seen.front(), exporting::progressStartText());
  EXPECT_TRUE(onTheWindow);
  // Widgets handed to deleteLater wait for the event loop. Sending the deferred deletions now
  // makes the search for leftovers meaningful.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), QStringLiteral("Missatge"));
}

}  // namespace
