/*
 * Drives the main window as a user would: sets a limit in the settings dialogs, opens the
 * exceedance list and compares its lines with a separate count made straight from the log store.
 * The fixture opens a sample log, plainStarts gives the expected first rows and shownStarts reads
 * those on display. The long test carries its state forward, from limit to merge distance to
 * selected range, so its steps depend on their order.
 */
#include "analysis/channel_limits.h"
#include "analysis/exceedance_list.h"
#include "analysis/row_time.h"
#include "app/main_window.h"
#include "core/catalog.h"
#include "core/control_names.h"
#include "core/options.h"
#include "session/log_session.h"
#include "support/window_fixture.h"
#include "views/graph_surface.h"
#include "views/log_list.h"
#include "views/log_view_controller.h"
#include "views/window_mode.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ExceedanceWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The language is a global option and the tests compare English texts, so it is set before the
    // log is opened.
    core::options().language = core::English;
    window.show();
    testing_env::installSampleLog();
    window.session().open("Demo_Flight");
  }
  QAction* action(const QString& name) { return window.findChild<QAction*>(name); }
  QTableWidget* table() { return window.findChild<QTableWidget*>("ExceedanceTable"); }
  // The limits dialog from Settings, as the user opens it.
  QWidget* openLimits() {
    // Both dialogs are looked up among the visible top-level widgets, since a closed one may still
    // exist under the same name. The result is null if either did not appear.
    action("M_Settings")->trigger();
    QWidget* settings = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "Configura" && w->isVisible()) settings = w;
    if (!settings) return nullptr;
    settings->findChild<QPushButton*>("LimitsButton")->click();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "ConfigLimits" && w->isVisible()) return w;
    return nullptr;
  }
  void closeSettings() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "Configura" && w->isVisible()) QMetaObject::invokeMethod(w, "close");
  }
  // Starts of the stretches of EcuBat below `low` in rows first..last by a plain reading of each
  // row, those fewer than `closerThan` rows after the previous stretch's end joined to it.
  std::vector<int> plainStarts(double low, int closerThan, int first, int last) {
    const logdata::LogStore& store = window.logStore();
    const int bat = analysis::columnNamed(window.session().columns(), "EcuBat");
    std::vector<int> starts;
    // Far enough before row 0 that the first row outside the limit starts a stretch.
    int lastOutside = -1000000;
    for (int r = first; r <= last; ++r) {
      // Rows with an empty field are skipped, yet they still count towards the gap between two
      // stretches. The negated comparison also skips NaN.
      if (store.fullField(bat, r).isEmpty() || !(store.number(bat, r) < low)) continue;
      // The difference less one is the number of rows in between. With closerThan 30, rows 10 and
      // 40 have 29 between them and join, while 10 and 41 have 30 and stay apart. The minimum of 1
      // keeps adjacent rows together when closerThan is 0.
      if (r - lastOutside - 1 >= std::max(closerThan, 1) || starts.empty()) starts.push_back(r);
      // Moves on for joined rows too, so the next gap is measured from the end of the stretch and
      // not from its start.
      lastOutside = r;
    }
    return starts;
  }
  // Column 2 holds the first row of a stretch. Lines are read in display order, so a differently
  // sorted table fails the comparison.
  std::vector<int> shownStarts() {
    std::vector<int> starts;
    for (int line = 0; line < table()->rowCount(); ++line) starts.push_back(table()->item(line, 2)->text().toInt());
    return starts;
  }

  app::MainWindow window;
};

TEST_F(ExceedanceWindowTest, MergeSettingFromTheLimitsDialogJoinsTheFlickers) {
  QWidget* limits = openLimits();
  ASSERT_NE(limits, nullptr);
  auto* merge = limits->findChild<QSpinBox*>("LimitMerge_EcuBat");
  ASSERT_NE(merge, nullptr);
  EXPECT_EQ(merge->value(), 0);
  limits->findChild<QLineEdit*>("LimitLow_EcuBat")->setText("8.1");
  limits->findChild<QPushButton*>("LimitsOk")->click();
  closeSettings();

  action("M_Exceedances")->trigger();
  auto* list = window.findChild<QWidget*>("ExceedanceWindow");
  ASSERT_TRUE(list && list->isVisible());
  EXPECT_TRUE(window.isEnabled());  // it never blocks the main window
  const int rows = window.logStore().rowCount();
  const std::vector<int> apart = plainStarts(8.1, 0, 0, rows - 1);
  // Several separate stretches are needed, or joining them later would have nothing to reduce.
  ASSERT_GT(apart.size(), 3u);
  EXPECT_EQ(shownStarts(), apart);
  EXPECT_EQ(table()->item(0, 0)->text(), "EcuBat");
  EXPECT_EQ(table()->item(0, 5)->text(), "< 8.1");
  EXPECT_EQ(table()->horizontalHeaderItem(3)->text(), "Duration (s)");
  // The colon and space are part of the match, so that a count of 112 does not pass for 12.
  EXPECT_TRUE(window.findChild<QLabel*>("ExceedanceCount")->text().endsWith(QStringLiteral(": %1").arg(apart.size())));

  // Joined within 30 rows: fewer lines, the open list follows the dialog's OK.
  limits = openLimits();
  ASSERT_NE(limits, nullptr);
  limits->findChild<QSpinBox*>("LimitMerge_EcuBat")->setValue(30);
  limits->findChild<QPushButton*>("LimitsOk")->click();
  closeSettings();
  // Lets queued updates reach the open list before its lines are read.
  QCoreApplication::processEvents();
  const std::vector<int> joined = plainStarts(8.1, 30, 0, rows - 1);
  EXPECT_LT(joined.size(), apart.size());
  EXPECT_EQ(shownStarts(), joined);
  EXPECT_EQ(analysis::readMergeRows("EcuBat"), 30);

  // A double-click on a line makes its first row the current row.
  const int line = int(joined.size()) / 2;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
  table()->scrollToItem(table()->item(line, 1));
  QCoreApplication::processEvents();
  const QRect cell = table()->visualItemRect(table()->item(line, 1));
  // An item view reports a double-click only on the item last pressed, so a plain click on the
  // same cell comes first.
  QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(window.findChild<views::LogList*>("Llista")->selectedRow(), joined[std::size_t(line)]);
  EXPECT_EQ(window.session().currentRow(), joined[std::size_t(line)]);

  // Window mode and a dragged frame: the selection's stretches only.
  action(core::indexedName("M_Win", 1))->trigger();
  auto* surface = window.findChild<views::GraphSurface*>("Tapete");
  testing_env::dragFrame(window, 0, surface->width() / 2.0);
  QCoreApplication::processEvents();
  // The range is read back from the frame, not worked out from pixels, so the expected rows follow
  // whatever rounding the drag went through.
  const views::RowSpan selected = views::zoomRows(window.logViews()->windowMode()->frames());
  std::vector<int> inRange = plainStarts(8.1, 30, selected.first, selected.last);
  EXPECT_EQ(shownStarts(), inRange);

  // Every language names the columns; the figures stay.
  const char* startWord[] = {"Inicio", "Inici", "Start", "Début"};
  // The words follow the order of the language constants, and the index language - 1 relies on
  // Spanish being 1.
  for (int language = core::Spanish; language <= core::French; ++language) {
    core::options().language = static_cast<std::int16_t>(language);
    action("M_Exceedances")->trigger();
    EXPECT_EQ(table()->horizontalHeaderItem(1)->text(), QString::fromUtf8(startWord[language - 1]));
    EXPECT_EQ(shownStarts(), inRange);
  }
  // The option outlives this window, so English is put back for whatever runs next.
  core::options().language = core::English;
}

// An open log without limits shows a count of 0, whereas a closed log replaces the count with a
// message; the table has no lines in either case.
TEST_F(ExceedanceWindowTest, WithoutLimitsOrLogTheListIsEmpty) {
  action("M_Exceedances")->trigger();
  ASSERT_NE(table(), nullptr);
  EXPECT_EQ(table()->rowCount(), 0);
  EXPECT_TRUE(window.findChild<QLabel*>("ExceedanceCount")->text().endsWith(": 0"));
  window.session().close();
  QCoreApplication::processEvents();
  action("M_Exceedances")->trigger();
  EXPECT_EQ(table()->rowCount(), 0);
  EXPECT_EQ(window.findChild<QLabel*>("ExceedanceCount")->text(), "No log open");
}

}  // namespace
