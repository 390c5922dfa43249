/*
 * Drives a real main window through its actions, mouse events and dialogs, and checks the
 * statistics table, the channel limits and the pointer readout against the analysis functions.
 * Expected figures are mostly computed anew from the store and columns the window has loaded, so
 * both paths must agree on the same rows. Widgets are found by object name, and a sample log is
 * installed before it is opened by name. The language option and the stored limits live outside
 * the window, so a test that changes them puts them back at its end.
 */
#include "analysis/channel_limits.h"
#include "analysis/range_stats.h"
#include "analysis/row_time.h"
#include "analysis/stats_json.h"
#include "analysis/stats_text.h"
#include "app/main_window.h"
#include "core/catalog.h"
#include "core/control_names.h"
#include "core/options.h"
#include "dialogs/dialog_support.h"
#include "dialogs/stats_window.h"
#include "logdata/column_table.h"
#include "support/flight_fixture.h"
#include "support/window_fixture.h"
#include "views/graph_surface.h"
#include "views/log_list.h"
#include "views/log_list_model.h"
#include "session/log_session.h"
#include "views/log_view_controller.h"
#include "views/pointer_readout.h"
#include "views/window_mode.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

class AnalysisWindow : public ::testing::Test {
 protected:
  // The window is a member, so it is already built here. The language is set before it is shown
  // because the tests compare English texts such as "Rows:" and "Difference".
  void SetUp() override {
    core::options().language = core::English;
    window.show();
  }
  // Object names are the link to the window: an action renamed there has to be renamed in these
  // tests too.
  QAction* action(const QString& name) { return window.findChild<QAction*>(name); }
  void open(const QString& logName) { window.session().open(logName); }
  // Looked up on each call, so no pointer is kept while the window refreshes. The result may be
  // null, which cell() allows for.
  QTableWidget* table() { return window.findChild<QTableWidget*>("StatsTable"); }
  // Cell text of the channel's row in the statistics table.
  QString cell(const QString& channel, int column) {
    // The first row whose name matches exactly wins. A missing table and a missing channel both
    // fall through to the failure below.
    QTableWidget* t = table();
    for (int r = 0; t && r < t->rowCount(); ++r)
      if (t->item(r, 0)->text() == channel) return t->item(r, column)->text();
    // This failure is not fatal: the caller goes on with an empty string, and its own comparison
    // is reported as well.
    ADD_FAILURE() << "no row for " << channel.toStdString();
    return {};
  }
  // Both ends are included, so the whole log is 0 to rowCount - 1. The row times are worked out
  // again on each call from what is loaded at that moment.
  analysis::RangeStats expected(int first, int last) {
    const logdata::LogStore& store = window.logStore();
    const logdata::ColumnTable& t = window.session().columns();
    return analysis::rangeStats(store, t, first, last, analysis::rowTimesOf(store, t));
  }
  // The reference points into `s`, which must outlive it. An unknown name throws, as a reference
  // has no empty value to return.
  const analysis::ChannelStats& channel(const analysis::RangeStats& s, const QString& name) {
    for (const auto& c : s.channels)
      if (c.name == name) return c;
    throw std::runtime_error("no channel");
  }

  app::MainWindow window;
};

// One statistics window is taken through the whole log, then a range picked by dragging a frame,
// then each language in turn. Its table must follow every step.
TEST_F(AnalysisWindow, StatisticsFollowTheFramesAndTheLanguage) {
  testing_env::installSampleLog();
  open("Demo_Flight");
  ASSERT_TRUE(action("M_Analysis")->isVisible());
  action("M_Stats")->trigger();
  auto* statsWindow = window.findChild<QWidget*>("StatsWindow");
  ASSERT_TRUE(statsWindow && statsWindow->isVisible());
  EXPECT_FALSE(dialogs::inputBlocked(&window));  // the window does not block the main one

  const int rows = window.logStore().rowCount();
  const analysis::RangeStats whole = expected(0, rows - 1);
  // The whole log: every graphable channel, the hidden ones too, in column order.
  ASSERT_EQ(table()->rowCount(), int(whole.channels.size()));
  // A row holds the name in column 0, then count, minimum, maximum, mean, first, last, and last
  // minus first in column 7.
  EXPECT_EQ(table()->item(0, 0)->text(), whole.channels[0].name);
  EXPECT_EQ(cell("EGT", 1), QString::number(channel(whole, "EGT").count));
  EXPECT_EQ(cell("EGT", 3), analysis::valueText(channel(whole, "EGT").maximum));
  EXPECT_EQ(cell("EGT", 4), analysis::meanText(channel(whole, "EGT").mean, 0));
  // Figures for people: the fields' digits, a rounded mean and difference, never binary noise.
  const QStringList battery{cell("EcuBat", 2), cell("EcuBat", 3), cell("EcuBat", 4),
                            cell("EcuBat", 5), cell("EcuBat", 6), cell("EcuBat", 7)};
  // The difference is 8.11 - 8.26 = -0.15. In doubles such a subtraction can leave a tail of stray
  // digits, so comparing the texts pins the rounding. The mean keeps two digits more than the
  // fields.
  EXPECT_EQ(battery, QStringList({"7.69", "8.29", "8.1165", "8.26", "8.11", "-0.15"}));
  EXPECT_EQ(cell("G", 7), "0.01");
  // A difference that comes to zero keeps its decimals: "0.00", not "0".
  EXPECT_EQ(cell("Pump", 7), "0.00");
  const QString summary = window.findChild<QLabel*>("StatsSummary")->text();
  // The space after the number closes it, so a count of 12 cannot pass for 120.
  EXPECT_TRUE(summary.startsWith(QStringLiteral("Rows: %1 ").arg(rows))) << summary.toStdString();
  EXPECT_TRUE(summary.contains("Distance: " + analysis::distanceText(whole.distanceMetres))) << summary.toStdString();
  EXPECT_TRUE(summary.contains(" km")) << summary.toStdString();

  // Window mode and a dragged frame: the selection's rows, as the exports take them.
  action(core::indexedName("M_Win", 1))->trigger();
  // Frame 0 bounds the start of the range and frame 1 its end; here only the start moves, to the
  // middle of the graph.
  auto* surface = window.findChild<views::GraphSurface*>("Tapete");
  testing_env::dragFrame(window, 0, surface->width() / 2.0);
  // Whatever the drag has posted is handled here, before the selection and the table are read.
  QCoreApplication::processEvents();
  const views::RowSpan selected = views::zoomRows(window.logViews()->windowMode()->frames());
  const analysis::RangeStats part = expected(selected.first, selected.last);
  EXPECT_EQ(cell("EGT", 2), analysis::valueText(channel(part, "EGT").minimum));
  EXPECT_EQ(cell("Fuel", 5), analysis::valueText(channel(part, "Fuel").first));
  EXPECT_TRUE(window.findChild<QLabel*>("StatsSummary")->text().startsWith(QStringLiteral("Rows: %1 ").arg(part.rows)));

  // The same numbers in every language, and the copied text holds them.
  const QString mean = cell("EGT", 4);
  // Indexed by language - 1, so the words must stand in the order of the language constants, from
  // Spanish to French.
  const char* rowsWord[] = {"Filas", "Files", "Rows", "Lignes"};
  for (int language = core::Spanish; language <= core::French; ++language) {
    core::options().language = static_cast<std::int16_t>(language);
    // Setting the option is a plain assignment. The action is triggered again so that the window
    // is rewritten in the new language before its texts are read.
    action("M_Stats")->trigger();
    EXPECT_TRUE(window.findChild<QLabel*>("StatsSummary")->text().startsWith(QLatin1String(rowsWord[language - 1])));
    EXPECT_EQ(cell("EGT", 4), mean);
  }
  window.findChild<QPushButton*>("StatsCopy")->click();
  // The tabs on both sides of the count show that the copy keeps the table's columns apart. The
  // language is still French here, the last of the loop.
  EXPECT_TRUE(QApplication::clipboard()->text().contains("EGT\t" + cell("EGT", 1) + "\t"));
  const QString copied = QApplication::clipboard()->text();
  // Mean, first, last and difference must stand side by side in the copy, written exactly as in
  // the cells.
  EXPECT_TRUE(copied.contains(
      QStringList({cell("EcuBat", 4), cell("EcuBat", 5), cell("EcuBat", 6), cell("EcuBat", 7)}).join('\t')))
      << copied.toStdString();
  EXPECT_TRUE(copied.contains(window.findChild<QLabel*>("StatsSummary")->text()));
  // The option outlives this window, and French would carry over to whatever runs next in the
  // process.
  core::options().language = core::English;
}

// The statistics commands ask a callback for the comparison, giving it the first flight's row
// range. The test supplies its own, then varies the frames and the alignment to see when it is
// asked again and what the window shows for each answer.
TEST_F(AnalysisWindow, StatisticsOfAComparisonFollowTheFirstFlightsRange) {
  const QString path = testing_env::installSampleLog();
  open("Demo_Flight");
  action("M_Stats")->trigger();
  action(core::indexedName("M_Win", 1))->trigger();
  auto* surface = window.findChild<views::GraphSurface*>("Tapete");
  // Moves the end frame to a share of the graph's width and returns the rows then selected.
  auto dragEnd = [&](double share) {
    testing_env::dragFrame(window, 1, surface->width() * share);
    QCoreApplication::processEvents();
    return views::zoomRows(window.logViews()->windowMode()->frames());
  };
  testing_env::dragFrame(window, 0, surface->width() / 3.0);
  const views::RowSpan selected = dragEnd(0.8);
  auto* statsWindow = window.findChild<dialogs::StatsWindow*>("StatsWindow");
  // The baseline for the last steps, which must come back to this very text. It holds only for the
  // range selected now, so the end frame has to return to 0.8 before they run.
  const QString oneLog = statsWindow->text();
  auto* commands = window.findChild<dialogs::StatsCommands*>();
  ASSERT_TRUE(commands);

  // The second flight: the same recording read apart, lined up `shift` seconds later.
  const auto second = flighttest::flightOf(testing_env::readBytes(path));
  // The callback captures these three by reference: `shift` steers it, while `asked` and `lined`
  // keep its last question and alignment. The window outlives them, which is why the test ends by
  // setting an empty comparison.
  double shift = 0;
  std::optional<std::pair<int, int>> asked;
  std::optional<analysis::AlignedRanges> lined;
  commands->setComparison([&](int from, int to) -> std::optional<dialogs::ComparedFlights> {
    asked = {from, to};
    const logdata::LogStore& store = window.logStore();
    const logdata::ColumnTable& columns = window.session().columns();
    const analysis::RowTimes times = analysis::rowTimesOf(store, columns);
    const analysis::FlightClock clock(times);
    const analysis::FlightView first{store, columns, times, clock};
    lined = analysis::alignedRanges(clock, from, to, second->clock, shift);
    // With no rows lined up there is nothing to compare, and the empty answer sends the window
    // back to the one log's figures.
    if (!lined) return std::nullopt;
    return dialogs::ComparedFlights{analysis::compareFlights(first, second->view(), *lined), "Today", "Again"};
  });
  // No events are processed in between, so setComparison() itself must have called the callback.
  ASSERT_TRUE(asked && lined);
  EXPECT_EQ(*asked, std::pair(selected.first, selected.last));
  // A comparison puts the flight's label in column 1, which moves the figures on to column 2. Each
  // channel takes three rows: the first flight, the second and their difference.
  EXPECT_EQ(table()->horizontalHeaderItem(1)->text(), "Flight");
  const analysis::RangeStats part = expected(selected.first, selected.last);
  ASSERT_GE(table()->rowCount(), 3);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(table()->item(r, 0)->text(), part.channels[0].name);
    EXPECT_EQ(table()->item(r, 1)->text(), (QStringList{"Today", "Again", "Difference"}[r]));
  }
  // The same rows lined up with themselves: nothing differs.
  for (int k = 2; k < table()->columnCount(); ++k) EXPECT_EQ(table()->item(2, k)->text().toDouble(), 0) << k;
  const QString rowsText = QStringLiteral("(rows %1-%2)").arg(selected.first).arg(selected.last);
  EXPECT_TRUE(statsWindow->text().section('\n', 0, 0).contains(rowsText)) << statsWindow->text().toStdString();
  EXPECT_TRUE(statsWindow->text().section('\n', 1, 1).contains(rowsText));

  // The frame moves: the comparison of the new range, then of the first range again.
  const views::RowSpan moved = dragEnd(0.6);
  // Had the end stayed on the same row, the next check would pass without a new comparison.
  ASSERT_NE(moved.last, selected.last);
  EXPECT_EQ(*asked, std::pair(moved.first, moved.last));
  ASSERT_EQ(dragEnd(0.8).last, selected.last);

  // Another alignment: the second's rows move, the first's stay.
  shift = 30;
  // The callback sees the new shift only when it runs, so the window has to be told to ask again.
  commands->comparisonChanged();
  ASSERT_TRUE(lined);
  EXPECT_GT(lined->secondFrom, selected.first);
  EXPECT_TRUE(statsWindow->text().section('\n', 0, 0).contains(rowsText));
  EXPECT_TRUE(statsWindow->text()
                  .section('\n', 1, 1)
                  .contains(QStringLiteral("(rows %1-%2)").arg(lined->secondFrom).arg(lined->secondTo)));

  // Nothing lines up: the one log's figures. No comparison: the one log's window as it was.
  shift = 1e7;
  // A shift of 1e7 seconds is about 115 days, so no row of the second flight falls within the
  // range and the callback answers with nothing.
  commands->comparisonChanged();
  EXPECT_EQ(statsWindow->text(), oneLog);
  // The comparison is brought back first; otherwise the window would already show the one log, and
  // clearing the comparison would prove nothing.
  shift = 0;
  commands->comparisonChanged();
  EXPECT_NE(statsWindow->text(), oneLog);
  commands->setComparison({});
  EXPECT_EQ(statsWindow->text(), oneLog);
}

// The stretches beyond a limit are worked out here row by row, then looked for in the graph's
// bands, the list's cells, the step actions and the statistics table.
TEST_F(AnalysisWindow, LimitsMarkTheOffendingRowsAndStepThroughThem) {
  testing_env::installSampleLog();
  // Without limits nothing is marked.
  open("Demo_Flight");
  auto* surface = window.findChild<views::GraphSurface*>("Tapete");
  auto* list = window.findChild<views::LogList*>("Llista");
  EXPECT_TRUE(surface->inputs().bands.empty());
  EXPECT_FALSE(list->model()->index(0, 0).data(views::LogListModel::kOutsideCellsRole).isValid());

  // No lower bound and 600 as the upper one. This changes the stored limits; refreshLimits() then
  // has the open window take them up.
  analysis::writeChannelLimit("EGT", {std::nullopt, 600.0});
  window.logViews()->refreshLimits();
  const logdata::LogStore& store = window.logStore();
  const int egt = analysis::columnNamed(window.session().columns(), "EGT");
  // The stretches by a plain reading of every row's whole field.
  std::vector<int> starts;
  std::vector<bool> outside(std::size_t(store.rowCount()));
  for (int r = 0; r < store.rowCount(); ++r) {
    const QString f = store.fullField(egt, r);
    // An empty field is no reading and counts as inside, even between two rows that are outside.
    // The comparison is strict: exactly 600 is still inside.
    outside[std::size_t(r)] = !f.isEmpty() && store.number(egt, r) > 600.0;
    // A stretch starts where the row before was inside, or at row 0. Readings of 590, 610, 620,
    // 600, 601 give starts at rows 1 and 4.
    if (outside[std::size_t(r)] && (r == 0 || !outside[std::size_t(r - 1)])) starts.push_back(r);
  }
  ASSERT_FALSE(starts.empty());
  // One band for the one channel with limits, holding all its stretches.
  ASSERT_EQ(surface->inputs().bands.size(), 1u);
  EXPECT_EQ(int(surface->inputs().bands[0].stretches.size()), int(starts.size()));
  for (int r = 0; r < store.rowCount(); r += 7) {
    const QVariant cells = list->model()->index(r, 0).data(views::LogListModel::kOutsideCellsRole);
    EXPECT_EQ(cells.isValid(), bool(outside[std::size_t(r)])) << r;
  }

  // Next visits every stretch in order and stays at the last; previous goes back to the first.
  std::vector<int> visited;
  // Two presses more than there are stretches, recording the row only when it changes. With three
  // stretches, five presses must leave three rows; moving on from the last to another row would
  // add a fourth.
  for (std::size_t k = 0; k < starts.size() + 2; ++k) {
    action("M_NextExceedance")->trigger();
    if (visited.empty() || visited.back() != list->selectedRow()) visited.push_back(list->selectedRow());
  }
  EXPECT_EQ(visited, starts);
  // Stepping moves the session's current row along with the list's selection.
  EXPECT_EQ(window.session().currentRow(), starts.back());
  for (std::size_t k = 0; k < starts.size() + 2; ++k) action("M_PrevExceedance")->trigger();
  EXPECT_EQ(list->selectedRow(), starts.front());
  // On the selected row too, the offending cell reads white on its dark red ground.
  const QImage shot = list->viewport()->grab().toImage();
  // The row's rectangle and the grab share the viewport's coordinates. Clipping keeps pixel()
  // inside the image, and a row scrolled out of sight leaves an empty rectangle for the assertion
  // to catch.
  const QRect rowRect = list->visualRect(list->model()->index(starts.front(), 0)) & shot.rect();
  ASSERT_FALSE(rowRect.isEmpty());
  int ground = 0, white = 0, highlight = 0;
  for (int y = rowRect.top(); y <= rowRect.bottom(); ++y)
    for (int x = rowRect.left(); x <= rowRect.right(); ++x) {
      // The mask drops the alpha byte, so an opaque pixel compares equal to a plain colour.
      const QRgb p = shot.pixel(x, y) & 0xFFFFFF;
      // Each comparison adds 0 or 1, so these are pixel counts. The dark red itself is not taken
      // for white: its red is 170, above 150, but its green and blue are 0.
      ground += p == 0xAA0000;
      white += qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) > 150;  // antialiased glyphs
      highlight += p == (list->palette().color(QPalette::Highlight).rgb() & 0xFFFFFF);
    }
  EXPECT_GT(ground, 0);
  EXPECT_GT(white, 0);
  // The rest of the row must still show the selection colour.
  EXPECT_GT(highlight, 0);

  // The statistics show the stretches of the channel with limits.
  action("M_Stats")->trigger();
  QTableWidget* t = table();
  // The name and seven figures take columns 0 to 7. With a limit stored the table has ten, and
  // column 8 counts the stretches, left blank for a channel without limits.
  ASSERT_EQ(t->columnCount(), 10);
  EXPECT_EQ(cell("EGT", 8), QString::number(starts.size()));
  EXPECT_EQ(cell("RPM", 8), QString());
  // An empty limit clears the stored one, which would otherwise mark rows in a later test that
  // expects none.
  analysis::writeChannelLimit("EGT", {});
}

TEST_F(AnalysisWindow, LimitsAreEditedFromTheSettingsAndSurviveARestart) {
  testing_env::installSampleLog();
  open("Demo_Flight");
  action("M_Settings")->trigger();
  auto* settings = window.findChild<QWidget*>("Configura");
  // findChild() sees only descendants of the main window, so a settings window standing on its own
  // is searched for among the top-level widgets.
  if (!settings)
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "Configura") settings = w;
  ASSERT_NE(settings, nullptr);
  auto* button = settings->findChild<QPushButton*>("LimitsButton");
  ASSERT_TRUE(button && button->isEnabled());
  button->click();
  QWidget* dialog = nullptr;
  // A hidden window may bear the same name, so only a visible one counts as opened.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "ConfigLimits" && w->isVisible()) dialog = w;
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(settings->isEnabled());

  // A comma is refused with a message, and nothing is stored.
  dialog->findChild<QLineEdit*>("LimitLow_RPM")->setText("1,5");
  // Valid in itself, and entered beside the bad value to show that OK stores all the limits or
  // none.
  dialog->findChild<QLineEdit*>("LimitHigh_EGT")->setText("600");
  // Emptied so that the single call counted below comes from this click.
  testing_env::services().prompts.clear();
  dialog->findChild<QPushButton*>("LimitsOk")->click();
  ASSERT_EQ(testing_env::services().prompts.calls().size(), 1u);
  EXPECT_TRUE(testing_env::services().prompts.calls()[0].text.contains("RPM"));
  EXPECT_FALSE(analysis::readChannelLimit("EGT").any());

  // The dialog has stayed open with its texts: only the bad field is emptied, and the 600 typed
  // before is what gets stored.
  dialog->findChild<QLineEdit*>("LimitLow_RPM")->setText("");
  dialog->findChild<QPushButton*>("LimitsOk")->click();
  EXPECT_TRUE(settings->isEnabled());
  EXPECT_EQ(analysis::readChannelLimit("EGT"), (analysis::ChannelLimit{std::nullopt, 600.0}));
  // The test calls no refreshLimits() here: accepting the dialog must update the open window by
  // itself.
  EXPECT_EQ(window.findChild<views::GraphSurface*>("Tapete")->inputs().bands.size(), 1u);
  QMetaObject::invokeMethod(settings, "close");

  // A new main window (a restart) reads them back and marks the same rows.
  app::MainWindow again;
  again.show();
  again.session().open("Demo_Flight");
  // Opening the log is enough for the new window to apply the stored limits.
  EXPECT_EQ(again.findChild<views::GraphSurface*>("Tapete")->inputs().bands.size(), 1u);
  analysis::writeChannelLimit("EGT", {});
}

// The legend's labels double as the readout: under the pointer they add the channel's value, and
// the label after them shows the time.
TEST_F(AnalysisWindow, ReadoutUnderThePointerAndBackToTheLegend) {
  testing_env::installSampleLog();
  open("Demo_Flight");
  auto* surface = window.findChild<views::GraphSurface*>("Tapete");
  auto label = [this](int k) { return window.findChild<QLabel*>(core::indexedName("Label1", k)); };
  // Counts the labels in use. The bound is tested first, so no label past the last index is looked
  // up.
  int drawn = 0;
  while (drawn < 25 && label(drawn)->isVisibleTo(window.findChild<QWidget*>("PanelInfo"))) ++drawn;
  ASSERT_GT(drawn, 0);
  std::vector<QString> legend;
  for (int k = 0; k < drawn; ++k) legend.push_back(label(k)->text());

  auto move = [&](double x) {
    // A move with no button held is a hover, not a drag. sendEvent() delivers it at once, so the
    // labels can be read as soon as it returns.
    QMouseEvent event(QEvent::MouseMove, QPointF(x, 10), surface->mapToGlobal(QPointF(x, 10)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &event);
  };
  const int current = window.session().currentRow();
  move(surface->width() / 3.0);
  // rowAtX() gives a fractional row. nearbyint() takes the nearest, and the even one at a half by
  // default: 10.5 gives 10 and 11.5 gives 12. The readout must round alike.
  const int row = int(std::nearbyint(surface->rowAtX(surface->width() / 3.0)));
  const logdata::LogStore& store = window.logStore();
  const int egt = analysis::columnNamed(window.session().columns(), "EGT");
  int egtLabel = -1;
  for (int k = 0; k < drawn; ++k)
    if (legend[std::size_t(k)] == "EGT") egtLabel = k;
  ASSERT_GE(egtLabel, 0);
  // The whole text is compared: with no row selected, no difference may follow the value.
  EXPECT_EQ(label(egtLabel)->text(), "EGT " + analysis::valueText(store.number(egt, row)));
  EXPECT_TRUE(label(drawn)->isVisibleTo(window.findChild<QWidget*>("PanelInfo")));
  EXPECT_TRUE(label(drawn)->text().startsWith("2016-07-18 ")) << label(drawn)->text().toStdString();
  EXPECT_EQ(window.session().currentRow(), current);  // the current row stays

  // With a selected row, the differences from it.
  auto* list = window.findChild<views::LogList*>("Llista");
  list->setCurrentIndex(list->model()->index(10, 0));
  // One pixel further on, so this is not a repeat of the last position.
  move(surface->width() / 3.0 + 1);
  const int row2 = int(std::nearbyint(surface->rowAtX(surface->width() / 3.0 + 1)));
  const double d = store.number(egt, row2) - store.number(egt, 10);
  // Numbers carry only a minus of their own, so the plus is added by hand, for zero too: 12 gives
  // "(+12)", 0 gives "(+0)" and -3 gives "(-3)".
  EXPECT_TRUE(label(egtLabel)->text().endsWith(QStringLiteral("(%1%2)").arg(d >= 0 ? "+" : "").arg(d, 0, 'f', 0)))
      << label(egtLabel)->text().toStdString();
  EXPECT_TRUE(label(drawn)->text().contains(" s")) << label(drawn)->text().toStdString();

  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(surface, &leave);
  for (int k = 0; k < drawn; ++k) EXPECT_EQ(label(k)->text(), legend[std::size_t(k)]);
  EXPECT_FALSE(label(drawn)->isVisibleTo(window.findChild<QWidget*>("PanelInfo")));
}

// The readout keeps the legend's width (the graph's left rows stay in sight): each line keeps its
// value and difference whole in a little smaller type, the channel's name shortened if need be.
TEST_F(AnalysisWindow, ReadoutFitsTheLegendWhichKeepsItsWidth) {
  testing_env::installSampleLog();
  open("Demo_Flight");
  auto* surface = window.findChild<views::GraphSurface*>("Tapete");
  auto* column = window.findChild<QWidget*>("Panel");
  auto* info = window.findChild<QWidget*>("PanelInfo");
  auto label = [this](int k) { return window.findChild<QLabel*>(core::indexedName("Label1", k)); };
  int drawn = 0;
  while (drawn < 25 && label(drawn)->isVisibleTo(info)) ++drawn;
  ASSERT_GT(drawn, 0);
  // Taken before the pointer enters, as everything must be back to exactly this once it leaves.
  const QRect columnBefore = column->geometry();
  const QRect infoBefore = info->geometry();
  const QFont legendFont = label(0)->font();
  std::vector<QRect> labelsBefore;
  QStringList names;
  // Runs to `drawn` inclusive, because the label after the channels carries the time.
  for (int k = 0; k <= drawn; ++k) labelsBefore.push_back(label(k)->geometry());
  for (int k = 0; k < drawn; ++k) names << label(k)->text();

  // Long texts: differences from a selected row far away.
  auto* list = window.findChild<views::LogList*>("Llista");
  list->setCurrentIndex(list->model()->index(0, 0));
  const QPointF at(surface->width() * 0.6, 10);
  QMouseEvent event(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(surface, &event);
  ASSERT_TRUE(label(drawn)->isVisibleTo(info));
  const int row = int(std::nearbyint(surface->rowAtX(at.x())));
  // The full texts for the same row against selected row 0, before any shortening to fit the
  // labels.
  const views::Readout expected = views::readoutAt(*window.logViews(), row, 0);
  ASSERT_EQ(int(expected.channels.size()), drawn);
  EXPECT_EQ(column->geometry().width(), columnBefore.width());
  EXPECT_EQ(info->width(), infoBefore.width());
  EXPECT_TRUE(column->mask().isEmpty());
  QStringList shown;
  for (int k = 0; k <= drawn; ++k) {
    QLabel* l = label(k);
    shown << l->text();
    // Measured in each label's own font, since lines may be set in different sizes.
    EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
    // Seven points is the smallest size allowed. A font sized in pixels reports -1 here and would
    // fail.
    EXPECT_GE(l->font().pointSizeF(), 7.0);
    EXPECT_TRUE(info->rect().contains(l->geometry())) << l->text().toStdString();
    // Skips the name and a space: for "EGT 612 (+12)" it drops 4 characters and leaves "612
    // (+12)". The time line is cut after its first space instead, which drops the date.
    const QString& whole = k < drawn ? expected.channels[k] : expected.time;
    // What follows the channel's name, or the date.
    const QString value = whole.mid(k < drawn ? names[k].size() + 1 : whole.indexOf(QLatin1Char(' ')) + 1);
    EXPECT_TRUE(l->text().endsWith(value)) << l->text().toStdString() << " / " << whole.toStdString();
  }
  // removeDuplicates() returns how many it removed, so 0 means that no two shortened names have
  // made their lines alike.
  EXPECT_EQ(shown.removeDuplicates(), 0) << "every line tells its channel: " << shown.join(" | ").toStdString();

  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(surface, &leave);
  EXPECT_EQ(column->geometry(), columnBefore);
  EXPECT_EQ(info->geometry(), infoBefore);
  for (int k = 0; k <= drawn; ++k) {
    EXPECT_EQ(label(k)->geometry(), labelsBefore[std::size_t(k)]) << k;
    EXPECT_EQ(label(k)->font(), legendFont) << k;
  }
}

}  // namespace
