// Comparing two flights in the window: the menu items, the title, the second's marker and curves,
// the nudges, and a window that draws as before once the comparison is closed.
#include "app/main_window.h"
#include "core/catalog.h"
#include "core/control_names.h"
#include "core/options.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "dialogs/stats_window.h"
#include "export/print_commands.h"
#include "export/print_fixture.h"
#include "files/compare_command.h"
#include "session/flight_comparison.h"
#include "session/log_session.h"
#include "support/window_fixture.h"
#include "views/graph_surface.h"
#include "views/log_view_controller.h"
#include "views/map_panel.h"
#include "views/pointer_readout.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Two flights of the same day and start: the first at two rows a second, the second at four and
// flown a kilometre east, so that row r of the first lines up with row 2r of the second.
QByteArray flightBytes(double sampleSeconds, double fieldLon, int rows) {
  samples::FlightLogOptions options;
  options.rows = rows;
  options.sampleSeconds = sampleSeconds;
  options.fieldLon = fieldLon;
  return QByteArray::fromStdString(samples::flightLogText(options));
}

// The trimmed field of the named column in data row `row` of a log's bytes.
QString fieldOf(const QByteArray& log, const QString& column, int row) {
  const QList<QByteArray> lines = log.split('\n');
  const QList<QByteArray> header = lines[0].trimmed().split(',');
  int index = -1;
  for (int c = 0; c < header.size(); ++c)
    if (QString::fromLatin1(header[c]) == column) index = c;
  EXPECT_GE(index, 0) << column.toStdString();
  return QString::fromLatin1(lines[row + 1].split(',').value(index).trimmed());
}

class CompareWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_env::writeLog("Today", today);
    testing_env::writeLog("LastWeek", lastWeek);
    window.show();
  }

  QAction* action(const char* name) {
    auto* a = window.findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  views::MapPanel* map() { return testing_env::findWidget<views::MapPanel>(window, "Mapa"); }
  views::GraphSurface* surface() { return testing_env::findWidget<views::GraphSurface>(window, "Tapete"); }
  QWidget* marker(const char* name) { return testing_env::findWidget(window, QLatin1String(name)); }
  void compareWith(const QString& path) {
    testing_env::services().files.queue(path);
    action("M_Compare")->trigger();
  }
  const logdata::LogStore& secondRows() { return window.comparison().second().store(); }
  // The second's current marker stands on the fix of its row `row`.
  void expectSecondMarkerAt(int row) {
    ASSERT_TRUE(views::hasFix(secondRows(), row)) << row;
    ASSERT_TRUE(marker("Punter2")->isVisible());
    const QPointF at = *map()->pixelFor(views::fixOf(secondRows(), row));
    const QPointF centre = map()->comparedCurrentMarker()->centre();
    EXPECT_NEAR(centre.x(), at.x(), 1.0) << row;
    EXPECT_NEAR(centre.y(), at.y(), 1.0) << row;
  }

  const QByteArray today = flightBytes(0.5, 1.8625, 2400);
  const QByteArray lastWeek = flightBytes(0.25, 1.8745, 4800);
  app::MainWindow window;
};

TEST_F(CompareWindow, TheMenuAndTheTitleFollowTheComparison) {
  EXPECT_FALSE(action("M_Compare")->isEnabled()) << "nothing to compare with yet";
  EXPECT_FALSE(action("M_CloseCompare")->isEnabled());
  EXPECT_EQ(action("M_Compare")->text(), "Compare with...");
  EXPECT_EQ(action("M_CloseCompare")->text(), "Close comparison");
  EXPECT_EQ(action("M_Align(1)")->text(), "Engine start");
  EXPECT_TRUE(action("M_Align(0)")->isChecked()) << "first rows by default";

  window.session().open("Today");
  EXPECT_TRUE(action("M_Compare")->isEnabled());
  for (const char* name : {"M_CloseCompare", "M_NudgeBack", "M_NudgeOn"})
    EXPECT_FALSE(action(name)->isEnabled()) << name;
  EXPECT_EQ(window.windowTitle(), "Brennik Avelor Viewer- Today");

  compareWith(QDir(testing_env::dataFolder()).filePath("LastWeek.txt"));
  ASSERT_EQ(testing_env::services().files.calls().size(), 1u) << "the open-log chooser asks";
  EXPECT_TRUE(window.comparison().isOpen());
  EXPECT_EQ(window.windowTitle(), "Brennik Avelor Viewer- Today vs LastWeek");
  for (const char* name : {"M_CloseCompare", "M_NudgeBack", "M_NudgeOn"})
    EXPECT_TRUE(action(name)->isEnabled()) << name;
  for (const char* name : {"IniciT2", "FinalT2"}) EXPECT_TRUE(marker(name)->isVisible()) << name;
  EXPECT_FALSE(marker("Punter2")->isVisible()) << "the second's first row has no fix yet";
  window.session().setCurrentRow(1000);
  EXPECT_TRUE(marker("Punter2")->isVisible());
  EXPECT_TRUE(testing_env::informTexts().isEmpty());

  action("M_CloseCompare")->trigger();
  EXPECT_FALSE(window.comparison().isOpen());
  EXPECT_EQ(window.windowTitle(), "Brennik Avelor Viewer- Today");
  EXPECT_FALSE(action("M_CloseCompare")->isEnabled());
  for (const char* name : {"IniciT2", "FinalT2", "Punter2"}) EXPECT_FALSE(marker(name)->isVisible()) << name;
  EXPECT_EQ(surface()->inputs().compared, nullptr);

  // Closing the first log ends the comparison with it.
  compareWith(QDir(testing_env::dataFolder()).filePath("LastWeek.txt"));
  ASSERT_TRUE(window.comparison().isOpen());
  action("M_Closelog")->trigger();
  EXPECT_FALSE(window.comparison().isOpen());
  EXPECT_FALSE(action("M_Compare")->isEnabled());
  EXPECT_EQ(window.windowTitle(), "Brennik Avelor Viewer");

  // The title in the interface language.
  window.session().open("Today");
  compareWith(QDir(testing_env::dataFolder()).filePath("LastWeek.txt"));
  core::options().language = core::Spanish;
  window.session().changeLanguage();
  EXPECT_EQ(window.windowTitle(), "Brennik Avelor Viewer- Today frente a LastWeek");
}

TEST_F(CompareWindow, TheOpenLogAndAFileThatWouldReplaceItAreRefusedBeforeAnyCopy) {
  window.session().open("Today");
  compareWith(QDir(testing_env::dataFolder()).filePath("Today.txt"));
  EXPECT_FALSE(window.comparison().isOpen());
  EXPECT_EQ(testing_env::informTexts(), QStringList{files::sameLogMessage("Today")});
  EXPECT_EQ(testing_env::informTexts().front(),
            "Today is the open log already: choose another log to compare it with.");

  // Another file of the same name from elsewhere would be copied over the open log.
  const QString outside = QDir(testing_env::outsideFolder()).filePath("Today.txt");
  testing_env::writeBytes(outside, lastWeek);
  compareWith(outside);
  EXPECT_FALSE(window.comparison().isOpen());
  EXPECT_EQ(testing_env::informTexts().size(), 2);
  EXPECT_EQ(testing_env::readBytes(QDir(testing_env::dataFolder()).filePath("Today.txt")), today);
  for (const platform::PromptCall& call : testing_env::services().prompts.calls())
    EXPECT_EQ(call.kind, platform::PromptCall::Kind::Inform) << "no question to replace: " << call.text.toStdString();

  // A file from elsewhere under a name of its own is brought in, as Open log does.
  const QString other = QDir(testing_env::outsideFolder()).filePath("Club.txt");
  testing_env::writeBytes(other, lastWeek);
  compareWith(other);
  EXPECT_TRUE(window.comparison().isOpen());
  EXPECT_EQ(window.comparison().name(), "Club");
  EXPECT_TRUE(QFileInfo::exists(QDir(testing_env::dataFolder()).filePath("Club.txt")));
}

TEST_F(CompareWindow, TheSecondMarkerFollowsTheCurrentRowAtTheAlignedRowAndTheNudges) {
  window.session().open("Today");
  compareWith(QDir(testing_env::dataFolder()).filePath("LastWeek.txt"));
  ASSERT_TRUE(window.comparison().isOpen());
  for (int row : {400, 1000, 1700}) {
    window.session().setCurrentRow(row);
    expectSecondMarkerAt(2 * row);
  }
  // Alt+Right and Alt+Left move the second log one of its rows at a time.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_Right, Qt::AltModifier);
  expectSecondMarkerAt(3401);
  action("M_NudgeOn")->trigger();
  expectSecondMarkerAt(3402);
  for (int i = 0; i < 3; ++i) action("M_NudgeBack")->trigger();
  expectSecondMarkerAt(3399);
  // The nudged offset holds along the flight: half a second at four rows a second.
  window.session().setCurrentRow(500);
  expectSecondMarkerAt(999);

  // Both tracks lie in the map's frame.
  const QRectF inside = QRectF(map()->rect()).adjusted(-1, -1, 1, 1);
  for (const logdata::LogStore* store : {&window.logStore(), &secondRows()}) {
    const views::MapMarkers ends = views::mapMarkers(*store, 0, store->rowCount() - 1);
    ASSERT_TRUE(ends.start && ends.end);
    EXPECT_TRUE(inside.contains(*map()->pixelFor(*ends.start)));
    EXPECT_TRUE(inside.contains(*map()->pixelFor(*ends.end)));
  }
}

TEST_F(CompareWindow, AClickOnTheSecondTrackLinesThatRowUpWithTheCurrentRow) {
  window.session().open("Today");
  compareWith(QDir(testing_env::dataFolder()).filePath("LastWeek.txt"));
  window.session().setCurrentRow(1000);
  // A fix of the second track far from every fix of the first (its field lies a kilometre east).
  int picked = -1;
  for (int row = 3000; row < 4800 && picked < 0; row += 10) {
    if (!views::hasFix(secondRows(), row)) continue;
    const QPointF at = *map()->pixelFor(views::fixOf(secondRows(), row));
    if (!map()->rect().contains(at.toPoint())) continue;
    bool clear = true;
    for (int r = 0; r < window.logStore().rowCount() && clear; ++r)
      if (views::hasFix(window.logStore(), r))
        clear = QLineF(*map()->pixelFor(views::fixOf(window.logStore(), r)), at).length() > 12;
    if (clear) picked = row;
  }
  ASSERT_GE(picked, 0);
  const QPointF at = *map()->pixelFor(views::fixOf(secondRows(), picked));
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, map()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(map(), &event);
  }
  EXPECT_EQ(window.session().currentRow(), 1000) << "the first log stays where it was";
  expectSecondMarkerAt(picked);
  EXPECT_TRUE(action("M_Align(2)")->isChecked());
  EXPECT_EQ(core::readSetting(core::setting::CompareAlign), "2");
  window.session().setCurrentRow(1010);
  expectSecondMarkerAt(picked + 20);
}

TEST_F(CompareWindow, TheReadoutShowsBothValuesAndTheirDifference) {
  window.session().open("Today");
  compareWith(QDir(testing_env::dataFolder()).filePath("LastWeek.txt"));
  const int row = 900;
  const views::Readout readout = views::readoutAt(*window.logViews(), row, -1);
  const QString first = fieldOf(today, "RPM", row);
  const QString second = fieldOf(lastWeek, "RPM", 2 * row);
  const int difference = second.toInt() - first.toInt();
  const QString expected =
      QStringLiteral("RPM %1 / %2 (%3%4)").arg(first, second, difference >= 0 ? "+" : "", QString::number(difference));
  EXPECT_TRUE(readout.channels.contains(expected))
      << expected.toStdString() << " in " << readout.channels.join(" | ").toStdString();
  EXPECT_TRUE(readout.time.endsWith(" / " + fieldOf(lastWeek, "Time", 2 * row))) << readout.time.toStdString();
}

// The pointer stays where it is while the flights are lined up anew: the readout follows the
// alignment at once, and reads one flight again once the comparison closes.
TEST_F(CompareWindow, TheReadoutUnderAStillPointerFollowsEveryAlignmentChange) {
  window.session().open("Today");
  compareWith(QDir(testing_env::dataFolder()).filePath("LastWeek.txt"));
  ASSERT_TRUE(window.comparison().isOpen());
  QWidget* info = testing_env::findWidget(window, "PanelInfo");
  auto label = [this](int k) { return window.findChild<QLabel*>(core::indexedName("Label1", k)); };
  const QPointF at(surface()->width() * 0.4, 10);
  auto hover = [&] {
    QMouseEvent move(QEvent::MouseMove, at, surface()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface(), &move);
  };
  auto shown = [&] {
    QStringList texts;
    for (int k = 0; label(k) && label(k)->isVisibleTo(info); ++k) texts << label(k)->text();
    return texts;
  };
  // What the legend shows now is what a fresh move of the pointer to the same spot shows.
  auto expectFresh = [&](const char* when) {
    const QStringList now = shown();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(surface(), &leave);
    hover();
    EXPECT_EQ(now.join(" | ").toStdString(), shown().join(" | ").toStdString()) << when;
    return now;
  };
  hover();
  const int row = int(std::nearbyint(surface()->rowAtX(at.x())));
  auto secondTime = [&] { return views::readoutAt(*window.logViews(), row, -1).time.section(" / ", 1); };
  const QStringList lined = expectFresh("lined up");
  EXPECT_EQ(secondTime(), fieldOf(lastWeek, "Time", 2 * row));

  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_Right, Qt::AltModifier);
  EXPECT_NE(expectFresh("Alt+Right"), lined) << "the values of the next row of the second";
  EXPECT_EQ(secondTime(), fieldOf(lastWeek, "Time", 2 * row + 1));
  QTest::keyClick(&window, Qt::Key_Left, Qt::AltModifier);
  QTest::keyClick(&window, Qt::Key_Left, Qt::AltModifier);
  expectFresh("Alt+Left twice");
  EXPECT_EQ(secondTime(), fieldOf(lastWeek, "Time", 2 * row - 1));

  // Lined up by the first rows again: the nudges go.
  action("M_Align(0)")->trigger();
  EXPECT_EQ(expectFresh("aligned by first rows"), lined);

  action("M_CloseCompare")->trigger();
  ASSERT_FALSE(window.comparison().isOpen());
  for (const QString& text : expectFresh("closed")) EXPECT_FALSE(text.contains(" / ")) << text.toStdString();
}

// The printed map shows what the panel shows: the second track with its start, end and current
// markers; once the comparison closes it prints as it did before.
TEST_F(CompareWindow, TheMapPrintShowsTheSecondFlightsMarkers) {
  window.session().open("Today");
  window.session().setCurrentRow(1000);
  const QString pdf = exporting::printPdfPath(exporting::PrintView::Map, "Today");
  auto printMap = [&] {
    action("M_QPrint(0)")->trigger();
    return printtest::pageImage(pdf, 1, 100);
  };
  const QImage alone = printMap();
  ASSERT_FALSE(alone.isNull());

  compareWith(QDir(testing_env::dataFolder()).filePath("LastWeek.txt"));
  ASSERT_TRUE(window.comparison().isOpen());
  const QImage compared = printMap();
  ASSERT_EQ(compared.size(), alone.size());
  const QRectF picture =
      exporting::pictureRect(exporting::PrintView::Map, compared.width(), compared.height(), QSizeF(map()->size()));
  const double scale = picture.width() / map()->width();
  // In the panel's order: a later marker lies over an earlier one (the end over the start of a
  // flight that lands where it took off).
  const std::vector<views::MapMarker*> markers{map()->comparedStartMarker(), map()->comparedEndMarker(),
                                               map()->comparedCurrentMarker()};
  for (views::MapMarker* shown : markers) {
    ASSERT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
    QColor top = shown->colour();
    for (views::MapMarker* other : markers)
      if (other->geometry().contains(shown->centre().toPoint())) top = other->colour();
    // The middle of the marker on paper, where it stands on the panel.
    const QPointF at = picture.topLeft() + shown->centre() * scale;
    EXPECT_EQ(compared.pixelColor(at.toPoint()).rgb(), top.rgb())
        << shown->objectName().toStdString() << " at " << at.x() << "," << at.y();
    EXPECT_NE(alone.pixelColor(at.toPoint()).rgb(), top.rgb()) << "before the comparison";
  }

  action("M_CloseCompare")->trigger();
  EXPECT_TRUE(printMap() == alone) << "no comparison: the print as before";
}

TEST_F(CompareWindow, TheGraphDrawsTheSecondFlightAndIsAsBeforeOnceTheComparisonCloses) {
  window.session().open("Today");
  for (int mode = 0; mode < 2; ++mode) {
    action(mode == 0 ? "M_GraphMode(0)" : "M_GraphMode(1)")->trigger();
    const QImage alone = surface()->image();
    compareWith(QDir(testing_env::dataFolder()).filePath("LastWeek.txt"));
    ASSERT_TRUE(window.comparison().isOpen());
    ASSERT_NE(surface()->inputs().compared, nullptr);
    EXPECT_NE(surface()->image(), alone) << "mode " << mode;
    action("M_CloseCompare")->trigger();
    EXPECT_EQ(surface()->image(), alone) << "mode " << mode;
  }
}

}  // namespace

namespace {

TEST_F(CompareWindow, TheStatisticsShowBothFlightsOverTheAlignedRowsAndTheirDifference) {
  window.session().open("Today");
  action("M_Stats")->trigger();
  auto* stats = testing_env::findWidget<dialogs::StatsWindow>(window, "StatsWindow");
  ASSERT_TRUE(stats && stats->isVisible());
  const QString oneLog = stats->text();

  compareWith(QDir(testing_env::dataFolder()).filePath("LastWeek.txt"));
  // The whole first flight, rows 0..2399, and the second's rows lined up with it.
  const QString text = stats->text();
  EXPECT_TRUE(text.section('\n', 0, 0).contains("(rows 0-2399)")) << text.toStdString();
  EXPECT_TRUE(text.section('\n', 1, 1).contains("(rows 0-4798)")) << text.toStdString();
  auto* table = testing_env::findWidget<QTableWidget>(*stats, "StatsTable");
  ASSERT_TRUE(table);
  QStringList flights;
  for (int r = 0; r < 3; ++r) flights << table->item(r, 1)->text();
  EXPECT_EQ(flights, (QStringList{"Today", "LastWeek", "Difference"}));

  // A nudge moves the second's rows; the first's stay.
  action("M_NudgeOn")->trigger();
  EXPECT_TRUE(stats->text().section('\n', 0, 0).contains("(rows 0-2399)"));
  EXPECT_TRUE(stats->text().section('\n', 1, 1).contains("(rows 1-4799)")) << stats->text().toStdString();

  action("M_CloseCompare")->trigger();
  EXPECT_EQ(stats->text(), oneLog);
}

}  // namespace

namespace {

// The stored choice of alignment is the window's at its start; a value past the choices reads as
// the default, first rows.
TEST(CompareSetting, TheStoredAlignmentIsTheWindowsAtItsStart) {
  struct Case {
    const char* stored;
    int ticked;
  };
  for (const Case& c : {Case{"1", 1}, Case{"2", 2}, Case{"7", 0}, Case{"", 0}}) {
    core::writeSetting(core::setting::CompareAlign, QLatin1String(c.stored));
    app::MainWindow window;
    EXPECT_EQ(int(window.comparison().alignBy()), c.ticked) << c.stored;
    auto* item = window.findChild<QAction*>(core::indexedName("M_Align", c.ticked));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isChecked()) << c.stored;
  }
  // A choice in the menu is stored.
  app::MainWindow window;
  window.findChild<QAction*>(core::indexedName("M_Align", 1))->trigger();
  EXPECT_EQ(core::readSetting(core::setting::CompareAlign), "1");
  EXPECT_EQ(window.comparison().alignBy(), analysis::AlignBy::EngineStart);
}

}  // namespace
