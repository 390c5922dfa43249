/*
 * Drives the logbook window from the real main window: a test writes its logs, opens the logbook
 * by its menu action, waits until the build is done and then reads cells, labels and exported
 * files. Logs have to be written before openLogbook(), since the build started there is what lists
 * them. The save dialog and the opening of exported files go through scripted services that record
 * each call, so no test waits for a person.
 */
#include "analysis/logbook_csv.h"
#include "app/main_window.h"
#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/options.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "dialogs/logbook_window.h"
#include "support/clock_text.h"
#include "support/window_fixture.h"
#include "session/log_session.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Running rows every second over [from, to] seconds after 10:00:00 of 01/02/26, idle rows before.
QByteArray runsLog(const std::vector<std::pair<int, int>>& spans, int idleRows = 5) {
  QByteArray log = "Date,Time,RPM,EGT,Fuel,EcuBat\r\n";
  int row = 0;
  // The row counter runs on through idle and running rows alike: EGT cycles from 400 to 496 and
  // fuel drops by one a row, so row 26 reads 426 and 2974.
  auto line = [&](int s, int rpm) {
    log += "01/02/26," + testing_env::clockText(36000 + s) +
           QStringLiteral(",%1,%2,%3,8.3\r\n").arg(rpm).arg(400 + row % 97).arg(3000 - row).toLatin1();
    ++row;
  };
  // 3600 is added to the base of 36000 seconds, so the five default idle rows take 10:59:55 to
  // 10:59:59 and second 0 of a span is 11:00:00.
  for (int s = 0; s < idleRows; ++s) line(s - idleRows + 3600, 0);
  // Nothing is written between spans, so only the jump in time parts two runs. Both ends are
  // included: {0, 20} gives 21 rows but lasts 20 seconds.
  for (const auto& [from, to] : spans)
    for (int s = from; s <= to; ++s) line(3600 + s, 40000 + 100 * s);
  return log;
}

class LogbookWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { window.show(); }

  // Returns the logbook with its build finished, or null. The checks are EXPECT because the fatal
  // ASSERT macros of gtest need a function returning void; a missing window is reported here and
  // left to the caller to stop on.
  dialogs::LogbookWindow* openLogbook() {
    window.menus().M_Logbook->trigger();
    auto* book = window.findChild<dialogs::LogbookWindow*>(QStringLiteral("Logbook"));
    EXPECT_NE(book, nullptr);
    if (book) EXPECT_TRUE(QTest::qWaitForWindowExposed(book));
    // Waiting for exposure runs the event loop, so a short build may already be over. Its signal
    // would then never come again and the wait would fail after 10 seconds, hence the test of
    // building() first.
    if (book && book->building()) {
      QSignalSpy built(book, &dialogs::LogbookWindow::built);
      EXPECT_TRUE(built.wait(10000));
    }
    return book;
  }
  QTableView* table(dialogs::LogbookWindow* book) { return testing_env::findWidget<QTableView>(*book, "LogbookTable"); }
  // Reads through the view's own model, so row numbers follow the current sort order.
  QString cell(dialogs::LogbookWindow* book, int row, int column) {
    return table(book)->model()->index(row, column).data().toString();
  }

  app::MainWindow window;
};

TEST_F(LogbookWindowTest, ListsRunsAndProblemsSortsAndOpensARun) {
  // b is written before a, so the order checked below cannot come from the order of writing.
  testing_env::writeLog("b", runsLog({{0, 20}, {100, 130}}));
  testing_env::writeLog("a", runsLog({{0, 3700}}));
  testing_env::writeLog("junk", "hello\r\n");
  EXPECT_EQ(window.menus().M_Logbook->text(), QStringLiteral("Engine &logbook..."));
  dialogs::LogbookWindow* book = openLogbook();
  ASSERT_TRUE(book);
  EXPECT_TRUE(book->isVisible());
  EXPECT_FALSE(book->isModal());
  EXPECT_EQ(book->parent(), &window);
  QTableView* view = table(book);
  ASSERT_EQ(view->model()->rowCount(), 4);
  // Logs in name order, runs in order; the log that cannot be read says why.
  EXPECT_EQ(cell(book, 0, 0), "a");
  EXPECT_EQ(cell(book, 0, dialogs::LogbookWindow::DurationColumn), "1:01:40");
  EXPECT_EQ(cell(book, 2, dialogs::LogbookWindow::StartColumn), "2026-02-01 11:01:40");
  // The peak of the run, at its last second: 40000 + 100 * 130.
  EXPECT_EQ(cell(book, 2, dialogs::LogbookWindow::RpmColumn), "53000");
  EXPECT_EQ(cell(book, 3, 0), "junk");
  EXPECT_TRUE(cell(book, 3, dialogs::LogbookWindow::StartColumn).contains("junk.txt"));
  const QString totals = testing_env::findWidget<QLabel>(*book, "LogbookTotals")->text();
  EXPECT_TRUE(totals.contains("Runs: 3")) << totals.toStdString();
  // 3700 + 20 + 30 is 3750 seconds, or 62.5 minutes, shown rounded up to 63.
  EXPECT_TRUE(totals.contains("Engine time: 1:03")) << totals.toStdString();

  // Numeric columns sort by value: durations 20, 30, 3700.
  view->sortByColumn(dialogs::LogbookWindow::DurationColumn, Qt::AscendingOrder);
  // The unreadable log has no duration and sorts first, so the runs start at row 1.
  EXPECT_EQ(cell(book, 1, dialogs::LogbookWindow::DurationColumn), "0:00:20");
  EXPECT_EQ(cell(book, 2, dialogs::LogbookWindow::DurationColumn), "0:00:30");
  EXPECT_EQ(cell(book, 3, dialogs::LogbookWindow::DurationColumn), "1:01:40");

  // The second run of b opens b at its first running row.
  const QModelIndex second = view->model()->index(2, 0);
  ASSERT_EQ(second.data().toString(), "b");
  // The row must be scrolled into view before visualRect() gives a point that can be clicked; that
  // point is in viewport coordinates, so the clicks go to the viewport.
  view->scrollTo(second);
  const QPoint at = view->visualRect(second).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(window.session().name(), "b");
  // Rows count from 0: five idle rows and the 21 rows of the first run come before it.
  EXPECT_EQ(window.session().currentRow(), 5 + 21);

  // Closing the window and opening it again builds from the cache, with the same lines.
  const QByteArray before = analysis::logbookCsv(book->book());
  book->close();
  book = openLogbook();
  ASSERT_TRUE(book);
  EXPECT_EQ(analysis::logbookCsv(book->book()), before);
  // A full rebuild would give the same CSV, so only this flag shows that the cache was used.
  EXPECT_TRUE(book->book().logs[0].fromCache);
}

TEST_F(LogbookWindowTest, ClosingDuringTheBuildCancelsIt) {
  for (int i = 0; i < 30; ++i) testing_env::writeGeneratedLog(QStringLiteral("log%1").arg(i), 20000);
  window.menus().M_Logbook->trigger();
  auto* book = window.findChild<dialogs::LogbookWindow*>(QStringLiteral("Logbook"));
  ASSERT_TRUE(book);
  // No events are run between the trigger and this call, and thirty logs give the build enough to
  // do. It must have stopped by the time close() returns.
  book->close();
  EXPECT_FALSE(book->building());
  EXPECT_FALSE(book->isVisible());
  book = openLogbook();
  EXPECT_FALSE(book->building());
  EXPECT_FALSE(book->book().cancelled);
  // The cancelled build must leave nothing partial behind: the next opening lists all 30 logs.
  EXPECT_EQ(book->book().logs.size(), 30u);
}

TEST_F(LogbookWindowTest, ServiceHoursAndExports) {
  testing_env::writeLog("a", runsLog({{0, 1800}, {2000, 3800}}));  // two half hours
  core::writeSetting(core::setting::LogbookInterval, "0.75");
  dialogs::LogbookWindow* book = openLogbook();
  ASSERT_TRUE(book);
  // No service date yet: nothing to count from, so neither hours nor a warning.
  auto* hours = testing_env::findWidget<QLabel>(*book, "LogbookServiceHours");
  EXPECT_EQ(hours->text(), "");
  EXPECT_FALSE(hours->property("overdue").toBool());

  // A service before both runs: both count, a quarter of an hour past the interval.
  auto* date = testing_env::findWidget<QLineEdit>(*book, "LogbookServiceDate");
  date->setText("2026-02-01T10:00:00");
  // setText() does not emit editingFinished, which Qt sends on Return or loss of focus, so the
  // test emits it.
  emit date->editingFinished();
  EXPECT_TRUE(hours->text().contains("Since the last service: 1:00")) << hours->text().toStdString();
  EXPECT_TRUE(hours->text().contains("Left: -0:15")) << hours->text().toStdString();
  EXPECT_TRUE(hours->text().contains("Service overdue!")) << hours->text().toStdString();
  EXPECT_TRUE(hours->property("overdue").toBool());

  // A service between the runs leaves the second one.
  date->setText("2026-02-01T11:31:00");
  emit date->editingFinished();
  EXPECT_EQ(core::readSetting(core::setting::LogbookService), "2026-02-01T11:31:00");
  EXPECT_TRUE(hours->text().contains("Since the last service: 0:30")) << hours->text().toStdString();
  EXPECT_FALSE(hours->property("overdue").toBool());
  // Text that is not a date is dropped and the field goes back to the stored one.
  date->setText("not a date");
  emit date->editingFinished();
  EXPECT_EQ(date->text(), "2026-02-01T11:31:00");
  testing_env::findWidget<QPushButton>(*book, "LogbookServiceNow")->click();
  EXPECT_TRUE(hours->text().contains("Since the last service: 0:00")) << hours->text().toStdString();
  // Clearing the date says nothing again.
  date->clear();
  emit date->editingFinished();
  EXPECT_EQ(hours->text(), "");

  // The CSV goes where the user says; a cancelled choice writes nothing, a name without the
  // extension gets it.
  platform::ScriptedFileChooser& chooser = testing_env::services().files;
  auto* csvButton = testing_env::findWidget<QPushButton>(*book, "LogbookCsv");
  // No answer is queued, which the scripted chooser treats as a cancelled dialog.
  csvButton->click();
  ASSERT_EQ(chooser.saveCalls().size(), 1u);
  EXPECT_EQ(chooser.saveCalls()[0].initialPath, core::dataFolder() + "/Logbook.csv");
  EXPECT_EQ(chooser.saveCalls()[0].title, "Export CSV");
  EXPECT_FALSE(QFile::exists(core::dataFolder() + "/Logbook.csv"));
  EXPECT_TRUE(testing_env::services().shell.opened.isEmpty());
  const QString chosen = testing_env::outsideFolder() + "/engine hours";
  // The answer has to be queued before the click, because the chooser is asked during it.
  chooser.queueSave(chosen);
  csvButton->click();
  QFile csv(chosen + ".csv");
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  EXPECT_EQ(csv.readAll(), analysis::logbookCsv(book->book()));
  ASSERT_EQ(testing_env::services().shell.opened.size(), 1);
  EXPECT_EQ(testing_env::services().shell.opened[0], chosen + ".csv");
  testing_env::findWidget<QPushButton>(*book, "LogbookSheet")->click();
  const QStringList opened = testing_env::services().shell.opened;
  ASSERT_EQ(opened.size(), 2);
  EXPECT_TRUE(opened[1].endsWith(".xlsx")) << opened[1].toStdString();
}

TEST_F(LogbookWindowTest, TextsFollowTheLanguage) {
  // Set after the main window was built but before the logbook opens, so its texts must take the
  // language in force at opening.
  core::options().language = 1;  // Spanish
  dialogs::LogbookWindow* book = openLogbook();
  ASSERT_TRUE(book);
  EXPECT_EQ(book->windowTitle(), "Libro del motor");
  EXPECT_EQ(table(book)->model()->headerData(dialogs::LogbookWindow::FuelColumn, Qt::Horizontal).toString(),
            "Combustible usado");
}

}  // namespace
