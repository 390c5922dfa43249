/*
 * Drives a real main window through its menus, buttons and frame drags, and checks that changes
 * made in Filters and Settings reach the list, graph, map and legend without losing the user's
 * place. The fixture builds and shows a new window for each test, and its helpers find widgets in
 * it by object name. A log has to be open before rows are selected, because frame positions are
 * computed from the graph's rows. Stored settings reach a window when it is built or when its
 * session is told of a change, so the tests write them first and then do one or the other.
 */
#include "analysis/channel_limits.h"
#include "core/control_names.h"
#include "dialog_fixture.h"
#include "support/window_fixture.h"
#include "views/face_button.h"
#include "views/graph_surface.h"
#include "views/gyro_panel.h"
#include "views/log_list.h"
#include "views/log_view_controller.h"
#include "views/map_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace dialog_test;

namespace {

QString name(const char* base, int i) { return core::indexedName(base, i); }

class PropagationViews : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<app::MainWindow>();
    window->show();
  }

  template <typename T = QWidget>
  T* widget(const QString& objectName) {
    return testing_env::findWidget<T>(*window, objectName);
  }
  void openGenerated(const QString& logName, int rows) {
    testing_env::writeGeneratedLog(logName, rows);
    window->session().open(logName);
  }
  views::GraphSurface* surface() { return widget<views::GraphSurface>("Tapete"); }
  views::MapPanel* map() { return widget<views::MapPanel>("Mapa"); }

  void dragFrame(int frame, double toSurfaceX) { testing_env::dragFrame(*window, frame, toSurfaceX); }
  // Window mode with the frames dragged to about rows 250 and 700.
  views::RowSpan selectRows() {
    // The click turns window mode on, and the frames can be dragged after that. The rows are read
    // back from the window because a drag lands on whole pixels, so callers compare with this
    // result and not with exactly 250 and 700.
    QTest::mouseClick(widget<views::FaceButton>(name("Enfinestrar", 1)), Qt::LeftButton);
    dragFrame(1, surface()->xForRow(700.4));
    dragFrame(0, surface()->xForRow(250.4));
    return window->windowSelection();
  }
  // Checks one selection in three places: the window's own answer, the frames' pixel positions and
  // the range on the map. A rebuild that kept the rows but left the frames at old positions would
  // fail here.
  void expectSelectionKept(const views::RowSpan& rows, const char* after) {
    EXPECT_TRUE(window->windowModeOn()) << after;
    EXPECT_EQ(window->windowSelection(), rows) << after;
    EXPECT_EQ(widget(name("MarcFinestra", 0))->x(), qRound(surface()->xForRow(rows.first))) << after;
    // QRect::right() is the last pixel inside the rectangle, hence the added one: with the marker
    // at x 200 the shading must end at pixel 199, without gap or overlap.
    EXPECT_EQ(widget(name("Finestra", 0))->geometry().right() + 1, qRound(surface()->xForRow(rows.first))) << after;
    EXPECT_EQ(widget(name("MarcFinestra", 1))->x(), qRound(surface()->xForRow(rows.last))) << after;
    EXPECT_TRUE(widget(name("Finestra", 1))->isVisible()) << after;
    EXPECT_EQ(map()->rangeFrom(), rows.first) << after;
    EXPECT_EQ(map()->rangeTo(), rows.last) << after;
  }

  // Held by pointer so that a test can drop the window and build another, which then has to take
  // its state from the stored settings.
  std::unique_ptr<app::MainWindow> window;
};

}  // namespace

TEST_F(PropagationViews, WindowSelectionSurvivesFiltersAndColours) {
  openGenerated("f1001", 1001);
  const views::RowSpan rows = selectRows();
  // Proves that both drags moved their frames inward. A selection still spanning rows 0 to 1000
  // could survive a rebuild without being restored at all.
  ASSERT_GT(rows.first, 200);
  ASSERT_LT(rows.last, 800);

  action(*window, "M_Filters")->trigger();
  QWidget* filters = dialog_test::window("Filtrar");
  ASSERT_NE(filters, nullptr);
  // The dialog is confirmed with nothing altered in it, so any difference in the selection
  // afterwards comes from the rebuild itself.
  child<QPushButton>(filters, "Command1")->click();
  settle();
  EXPECT_FALSE(dialogs::inputBlocked(window.get()));
  expectSelectionKept(rows, "filters");

  // Runs on the selection that already went through the filters, so a small drift in the first
  // rebuild would show here too.
  action(*window, "M_Settings")->trigger();
  QWidget* settings = dialog_test::window("Configura");
  ASSERT_NE(settings, nullptr);
  child<QPushButton>(settings, "Command1")->click();
  settle();
  expectSelectionKept(rows, "colours");
}

// Settings and Filters rebuild the views; the user stays on the row: selected in the list, under
// the graph's pointer, with the list scrolled as it was, and F3 walks on from there.
TEST_F(PropagationViews, SettingsAndFiltersKeepTheCurrentRowTheSelectionAndTheScroll) {
  testing_env::installSampleLog();
  // The limit is stored before the log is opened. The value 600 must match the one in the loop
  // below, which works out independently where F3 should stop.
  analysis::writeChannelLimit("EGT", {std::nullopt, 600.0});
  window->session().open("Demo_Flight");
  auto* list = widget<views::LogList>("Llista");
  const logdata::LogStore& store = window->logStore();
  const int egt = analysis::columnNamed(window->session().columns(), "EGT");
  std::vector<int> starts;  // the first rows of the stretches over the limit
  // A stretch starts at a row over the limit whose predecessor is not, and an empty field counts
  // as not over. Values 590, 610, 620, empty, 630 give the starts 1 and 4.
  for (int r = 0; r < store.rowCount(); ++r) {
    const bool over = !store.fullField(egt, r).isEmpty() && store.number(egt, r) > 600.0;
    const bool before = r > 0 && !store.fullField(egt, r - 1).isEmpty() && store.number(egt, r - 1) > 600.0;
    if (over && !before) starts.push_back(r);
  }
  ASSERT_GE(starts.size(), 2u);
  // With starts 40, 90 and 150 the row is 89, and F3 must then reach 90. Had the rebuild sent the
  // user back to the top, F3 would stop at 40 instead, which is why the first stretch is not used.
  const int row = starts[starts.size() / 2] - 1;  // just before a stretch that is not the first
  ASSERT_GT(row, starts.front());

  struct Step {
    const char* item;
    const char* dialog;
  };
  // Both passes place the row and the scroll bar again, because F3 at the end of the first pass
  // has moved the current row on.
  for (const Step step : {Step{"M_Settings", "Configura"}, Step{"M_Filters", "Filtrar"}}) {
    list->setCurrentIndex(list->model()->index(row, 0));
    list->verticalScrollBar()->setValue(row - 5);
    // A scroll bar clamps what it is given to its range, so the value to compare with is read back
    // and not assumed to be row - 5.
    const int top = list->verticalScrollBar()->value();
    ASSERT_EQ(window->session().currentRow(), row);

    action(*window, step.item)->trigger();
    QWidget* d = dialog_test::window(step.dialog);
    ASSERT_NE(d, nullptr) << step.dialog;
    child<QPushButton>(d, "Command1")->click();
    settle();

    EXPECT_EQ(list->selectedRow(), row) << step.item;
    EXPECT_EQ(window->session().currentRow(), row) << step.item;
    EXPECT_EQ(surface()->pointerRow(), row) << step.item;
    EXPECT_EQ(list->verticalScrollBar()->value(), top) << step.item;
    action(*window, "M_NextExceedance")->trigger();
    EXPECT_EQ(list->selectedRow(), starts[starts.size() / 2]) << step.item << ": F3 walks on from the row";
  }
}

TEST_F(PropagationViews, ColoursReachThePanelsAtOnce) {
  openGenerated("f200", 200);
  // The numbers hold red in the low byte, then green, then blue. So 255 is pure red, 16711680 is
  // 255 * 65536 and pure blue, 65535 is red plus green and so yellow, and 8421504 is 128 in all
  // three.
  core::writeSetting("ColorB_MapPanel", "255");
  core::writeSetting("ColorB_ListPanel", "16711680");
  core::writeSetting("ColorF_ListPanel", "16777215");
  core::writeSetting("ColorB_GraphicPanel", "8421504");
  core::writeSetting("ColorB_Gyro", "65535");
  // The open window is told of the change through the session. No events are settled before the
  // checks, so the panels must have taken the colours by the time this call returns.
  window->session().changeColours();
  EXPECT_EQ(map()->image().pixelColor(1, 1), QColor(255, 0, 0));
  auto* list = widget<views::LogList>("Llista");
  EXPECT_EQ(list->palette().color(QPalette::Base), QColor(0, 0, 255));
  EXPECT_EQ(list->palette().color(QPalette::Text), QColor(255, 255, 255));
  EXPECT_EQ(surface()->background(), QColor(128, 128, 128));
  EXPECT_EQ(widget<views::GyroPanel>("Giro")->background(), QColor(255, 255, 0));
}

TEST_F(PropagationViews, UntickedChannelLeavesListGraphAndLegendAndSurvivesARestart) {
  testing_env::installSampleLog();
  window->session().open("Demo_Flight");
  auto hasChannel = [this](const QString& channel) {
    bool inGraph = false;
    for (const auto& c : surface()->inputs().channels) inGraph |= c.name == channel;
    bool inLegend = false;
    // Some label numbers may have no label, and a hidden label may still hold an old text, so a
    // label counts only when it is found and visible.
    for (int k = 0; k < 25; ++k)
      if (auto* l = window->findChild<QLabel*>(name("Label1", k)); l && l->isVisible())
        inLegend |= l->text() == channel;
    const bool inList = window->findChild<QLabel*>("Eti_Llista")->text().contains(channel);
    // The three places must agree, so a false result means that the channel is missing from all of
    // them; a channel left behind in one place fails here.
    EXPECT_EQ(inGraph, inLegend);
    EXPECT_EQ(inGraph, inList);
    return inGraph && inLegend && inList;
  };
  ASSERT_TRUE(hasChannel("RPM"));
  const QString fullRow = window->logStore().visibleRow(0);

  action(*window, "M_Filters")->trigger();
  QWidget* filters = dialog_test::window("Filtrar");
  ASSERT_NE(filters, nullptr);
  QCheckBox* rpm = nullptr;
  // Boxes that are not shown are passed over, since clicking one of them would not be a choice the
  // user can make.
  for (QCheckBox* b : filters->findChildren<QCheckBox*>())
    if (b->isVisible() && b->text() == "RPM") rpm = b;
  ASSERT_NE(rpm, nullptr);
  rpm->click();
  child<QPushButton>(filters, "Command1")->click();
  settle();
  EXPECT_FALSE(hasChannel("RPM"));
  EXPECT_TRUE(hasChannel("EGT"));
  // The row's text must lose the field as well, not just the heading above it.
  EXPECT_LT(window->logStore().visibleRow(0).size(), fullRow.size());

  // A new run of the program reads the stored choice.
  window.reset();
  // The old window is destroyed before this one is built, so the unticked channel can only be
  // known from what was stored.
  window = std::make_unique<app::MainWindow>();
  window->show();
  window->session().open("Demo_Flight");
  EXPECT_FALSE(hasChannel("RPM"));
  EXPECT_TRUE(hasChannel("Fuel"));
}

TEST_F(PropagationViews, StartUpAppliesStoredColoursWithoutALog) {
  // The fixture's window was built before this setting was written, so a second one is needed to
  // read it at start-up. No text colour is stored, and the title is expected in green.
  core::writeSetting("ColorB_BackGround", "255");
  window = std::make_unique<app::MainWindow>();
  EXPECT_EQ(window->palette().color(QPalette::Window), QColor(255, 0, 0));
  EXPECT_EQ(widget(QStringLiteral("Titol"))->palette().color(QPalette::WindowText), QColor(0, 255, 0));
}
