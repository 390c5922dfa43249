/*
 * Drives the real main window with clicks, menu commands and mouse events, and checks that list,
 * graph, map, legend and stored settings still agree. A test puts a log in the Data folder, opens
 * it by name through the session, and then reads back row counts, ranges, texts and positions from
 * the views. The session holds the open log, its zoom and the current row, window mode holds the
 * two frames, and the views follow both. Settings that are read at load have to be written before
 * the open. A zoom's last is one past the last row drawn, while a selection includes both of its
 * ends.
 */
#include "app/main_window.h"
#include "core/control_names.h"
#include "core/settings.h"
#include "core/twips.h"
#include "logdata/column_table.h"
#include "logdata/log_store.h"
#include "support/window_fixture.h"
#include "session/log_session.h"
#include "views/face_button.h"
#include "views/log_view_controller.h"
#include "views/window_mode.h"
#include "views/graph_surface.h"
#include "views/log_list.h"
#include "views/log_list_model.h"
#include "views/log_view_controller.h"
#include "views/map_panel.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds the name of a numbered control, as in MarcFinestra(0); other tests here spell such names
// out.
QString name(const char* base, int i) { return core::indexedName(base, i); }

// The window is built before a test's body runs. A setting written in the body therefore takes
// effect only if the window reads it later, at an open or on a colour change.
class LogViews : public ::testing::Test {
 protected:
  // Qt reports every child of a hidden window as not visible, so the window is shown before any
  // panel is checked.
  void SetUp() override { window.show(); }

  template <typename T = QWidget>
  T* widget(const QString& objectName) {
    return testing_env::findWidget<T>(window, objectName);
  }
  QAction* action(const QString& objectName) { return window.findChild<QAction*>(objectName); }
  // True only if the widget and all its parents are shown, so a control inside a hidden panel
  // counts as hidden.
  bool visible(const QString& objectName) { return widget(objectName)->isVisible(); }
  // No frame is held: a move of the mouse over either frame without a press leaves both where they are.
  void expectNoFrameHeld() {
    const views::FramePositions before = surface()->frames();
    for (int i = 0; i < 2; ++i) {
      QWidget* frame = widget(name("MarcFinestra", i));
      const QPointF at(frame->width() / 2.0, frame->height() / 2.0);
      // The move ends 40 pixels off the frame's middle with no button down. A frame that still
      // took itself as held would follow it and fail the exact comparison below.
      QMouseEvent move(QEvent::MouseMove, at + QPointF(40, 0), frame->mapToGlobal(at + QPointF(40, 0)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(frame, &move);
    }
    EXPECT_DOUBLE_EQ(surface()->frames().left, before.left);
    EXPECT_DOUBLE_EQ(surface()->frames().right, before.right);
  }

  void open(const QString& logName) { window.session().open(logName); }
  // The file is written first because opening a name without a file only changes the title.
  void openGenerated(const QString& logName, int rows) {
    testing_env::writeGeneratedLog(logName, rows);
    open(logName);
  }
  views::GraphSurface* surface() { return widget<views::GraphSurface>("Tapete"); }
  views::MapPanel* map() { return widget<views::MapPanel>("Mapa"); }
  views::FaceButton* button(const QString& objectName) { return widget<views::FaceButton>(objectName); }
  int listRows() { return widget<views::LogList>("Llista")->model()->rowCount(); }

  // The target is a pixel of the graph surface, not a row, so callers convert with xForRow.
  void dragFrame(int frame, double toSurfaceX, Qt::MouseButton button = Qt::LeftButton) {
    testing_env::dragFrame(window, frame, toSurfaceX, button);
  }

  app::MainWindow window;
};

TEST_F(LogViews, OpeningTheSampleShowsTitleListGraphMapAndLegend) {
  testing_env::installSampleLog();
  open("Demo_Flight");
  EXPECT_EQ(window.windowTitle(), "Brennik Avelor Viewer- Demo_Flight");
  for (const char* item : {"M_Closelog", "M_Delete", "M_Rename", "M_Filters", "M_View", "M_Print", "M_ExportTrack"})
    EXPECT_TRUE(action(item)->isEnabled()) << item;
  EXPECT_TRUE(action("M_Finestra")->isVisible());
  EXPECT_FALSE(visible("logo"));
  for (const char* panel : {"Mapa", "Llista", "Eti_Llista", "Grafic", "Panel", "Panelillo1", "Panelillo2", "Panelillo3",
                            "PanelInfo", "IniciT", "FinalT"})
    EXPECT_TRUE(visible(panel)) << panel;

  // List model, session and store each report a count of their own, and all three must give the
  // 3000 rows of the file.
  EXPECT_EQ(listRows(), 3000);
  EXPECT_EQ(window.session().rowCount(), 3000);
  EXPECT_EQ(window.logStore().rowCount(), 3000);
  auto* header = widget<QLabel>("Eti_Llista");
  EXPECT_TRUE(header->text().startsWith("    Date      Time  Cycle"));
  EXPECT_EQ(header->text(), window.session().columns().listHeader());
  auto* list = widget<views::LogList>("Llista");
  EXPECT_EQ(list->model()->index(0, 0).data().toString(), window.logStore().visibleRow(0));
  EXPECT_TRUE(QFontInfo(list->font()).fixedPitch());
  // Header and rows share one fixed-pitch font, as the columns line up by character position
  // alone.
  EXPECT_EQ(QFontInfo(header->font()).family(), QFontInfo(list->font()).family());

  // Thirteen graphable channels: contiguous labels, the next one hidden, the panel sized to them.
  EXPECT_EQ(widget<QLabel>(name("Label1", 0))->text(), "Cycle");
  EXPECT_EQ(widget<QLabel>(name("Label1", 12))->text(), "GPS Height");
  EXPECT_TRUE(visible(name("Label1", 12)));
  EXPECT_FALSE(visible(name("Label1", 13)));
  // Each label takes 234 twips and the frame 120: thirteen labels make 3162 twips.
  EXPECT_EQ(widget(QStringLiteral("PanelInfo"))->height(), core::twipsToPx(234 * 13 + 120));
  EXPECT_EQ(surface()->inputs().channels.size(), 13u);
  // The scroll bar counts rows from 0, so it ends at 2999; a page is a tenth of the log.
  EXPECT_EQ(widget<QScrollBar>("HScroll1")->maximum(), 2999);
  EXPECT_EQ(widget<QScrollBar>("HScroll1")->pageStep(), 300);

  // The sample starts on the airfield without a fix: the start marker stands on the first fix.
  ASSERT_TRUE(map()->scale().has_value());
  const QImage track = map()->image();
  EXPECT_FALSE(track.isNull());
  // The current-row marker needs a current row with a fix, and none has been chosen yet.
  EXPECT_FALSE(visible("Punter"));
  EXPECT_FALSE(visible("Reguardar"));
  EXPECT_FALSE(visible("LoZoom"));
  EXPECT_FALSE(visible(name("MarcFinestra", 0)));
  EXPECT_TRUE(action(name("M_Win", 0))->isChecked());
}

// "Draw_Neg" is taken at each load: the graph draws its zero-axis lines by the value stored then.
TEST_F(LogViews, TheGraphTakesDrawNegAtEachLoad) {
  testing_env::installSampleLog();
  open("Demo_Flight");
  EXPECT_EQ(surface()->inputs().drawNeg, 1);
  // Writing the setting tells nobody. The graph keeps the value it took at the load, so the new
  // one shows only after the open below.
  core::writeSetting(core::setting::DrawNeg, "0");
  EXPECT_EQ(surface()->inputs().drawNeg, 1) << "nothing changes before the next load";
  // Opening the log that is already open is still a load, and it reads the setting again.
  open("Demo_Flight");
  EXPECT_EQ(surface()->inputs().drawNeg, 0);
}

TEST_F(LogViews, ClosingReturnsToTheLogoWindow) {
  testing_env::installSampleLog();
  open("Demo_Flight");
  action("M_Closelog")->trigger();
  EXPECT_EQ(window.windowTitle(), "Brennik Avelor Viewer");
  EXPECT_TRUE(visible("logo"));
  for (const char* panel : {"Mapa", "Llista", "Eti_Llista", "Grafic", "Panel"}) EXPECT_FALSE(visible(panel)) << panel;
  EXPECT_FALSE(action("M_Closelog")->isEnabled());
  EXPECT_FALSE(action("M_Finestra")->isVisible());
  EXPECT_EQ(window.session().rowCount(), 0);
  // The closed log's rows are let go.
  EXPECT_EQ(window.logStore().rowCount(), 0);
  // List and map have rows of their own beside the store, so each has to be emptied; a view left
  // out would go on showing the closed log.
  EXPECT_EQ(listRows(), 0);
  EXPECT_EQ(map()->track().rowCount(), 0);
  // Opening again brings everything back.
  open("Demo_Flight");
  EXPECT_TRUE(visible("Grafic"));
  EXPECT_EQ(listRows(), 3000);
}

TEST_F(LogViews, AFileWithoutHeaderIsRefusedAndTheViewsStay) {
  testing_env::installSampleLog();
  open("Demo_Flight");
  const QString header = widget<QLabel>("Eti_Llista")->text();
  testing_env::writeLog("notes", "shopping list\r\n1,2,3\r\n4,5,6\r\n");
  // Prompts are recorded from the start of the test, so they are cleared to make the refusal the
  // first and only call.
  testing_env::services().prompts.clear();
  open("notes");
  const auto& calls = testing_env::services().prompts.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, platform::PromptCall::Kind::Inform);
  EXPECT_TRUE(calls[0].text.contains("notes")) << calls[0].text.toStdString();
  // Nothing of the refused file is taken over: name, title, rows, columns and channels are all
  // still those of the sample.
  EXPECT_EQ(window.session().name(), "Demo_Flight") << "the open log keeps its name";
  EXPECT_EQ(window.windowTitle(), "Brennik Avelor Viewer- Demo_Flight");
  EXPECT_EQ(window.session().rowCount(), 3000);
  EXPECT_EQ(listRows(), 3000);
  EXPECT_EQ(widget<QLabel>("Eti_Llista")->text(), header);
  // The sample's columns begin Date, Time, Cycle, RPM, which puts RPM at index 3.
  EXPECT_EQ(window.session().columns()[3].name, "RPM");
  EXPECT_EQ(surface()->inputs().channels.size(), 13u);
  for (const char* panel : {"Mapa", "Llista", "Grafic", "Panelillo1", "Panelillo2", "PanelInfo"})
    EXPECT_TRUE(visible(panel)) << panel;
}

TEST_F(LogViews, AMissingFileChangesNothingAndSaysNothing) {
  testing_env::installSampleLog();
  open("Demo_Flight");
  testing_env::services().prompts.clear();
  open("no such log");
  EXPECT_TRUE(testing_env::services().prompts.calls().empty());
  // The title takes the new name even though the rows stay, unlike a file that is there but
  // refused, where the title stays too.
  EXPECT_EQ(window.windowTitle(), "Brennik Avelor Viewer- no such log");
  EXPECT_EQ(listRows(), 3000);
  EXPECT_TRUE(visible("Grafic"));
  EXPECT_TRUE(visible("Panelillo1"));
}

// A log cut mid-row by the recorder: the cut row stays out of the views, and a line at the foot of
// the window says so until a log without such a row is opened.
TEST_F(LogViews, ACutLastRowIsLeftOutAndNotedAtTheFootOfTheWindow) {
  // The last line breaks off in its third field of four, so its RPM would read 14.
  testing_env::writeLog(
      "cut", "Date,Time,RPM,EGT\r\n01/06/21,10:00:00,1406,600\r\n01/06/21,10:00:01,1407,601\r\n01/06/21,10:00,14");
  // The notice line is created on first use, so before that there is nothing to find, not even a
  // hidden widget.
  EXPECT_EQ(window.findChild<QWidget*>("LoadNotice"), nullptr) << "no notice line before it is needed";
  open("cut");
  EXPECT_TRUE(testing_env::services().prompts.calls().empty()) << "no box to close";
  EXPECT_EQ(window.session().rowCount(), 2);
  EXPECT_EQ(listRows(), 2);
  // With the cut row counted, the minimum would be 14 and the curve would drop to it at the end.
  EXPECT_EQ(window.session().columns()[2].minimum, "1406") << "no dive to the cut value";
  auto* notice = widget<QStatusBar>("LoadNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->currentMessage(),
            "Line 4: the file ends inside this row (cut while recording); the row is left out.");

  // The last line has all four fields but no line end. Complete fields are what counts, so both
  // rows load.
  testing_env::writeLog("whole", "Date,Time,RPM,EGT\r\n01/06/21,10:00:00,1406,600\r\n01/06/21,10:00:01,1407,601");
  open("whole");
  EXPECT_EQ(window.session().rowCount(), 2) << "a complete last line without line end loads";
  // The same notice widget is hidden, not deleted, so the pointer from above is still good.
  EXPECT_FALSE(notice->isVisible());
}

TEST_F(LogViews, EveryArrangementShowsItsPanels) {
  testing_env::installSampleLog();
  open("Demo_Flight");
  // The layout number stands for one combination of the three views. The last three fields are the
  // legend, the button panel and the window mode panel.
  struct Case {
    bool map, list, graph;
    int layout;
    bool legend, buttons, window;
  };
  // Legend and window mode panel go with the graph, and the button panel goes with any view at
  // all. Only case 7, with everything off, hides all three.
  const Case cases[] = {
      {true, true, true, 0, true, true, true},     {true, true, false, 1, false, true, false},
      {true, false, true, 2, true, true, true},    {false, true, true, 3, true, true, true},
      {true, false, false, 4, false, true, false}, {false, true, false, 5, false, true, false},
      {false, false, true, 6, true, true, true},   {false, false, false, 7, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const bool wanted[3] = {c.map, c.list, c.graph};
    bool clicked = false;
    for (int i = 0; i < 3; ++i) {
      views::FaceButton* box = button(name("B_View", i));
      // Only the boxes that differ are clicked, so each case starts from the one before it. From
      // case 1 to case 2 the list goes off before the graph comes on, passing through arrangement
      // 4 on the way.
      if (box->isChecked() == wanted[i]) continue;
      QTest::mouseClick(box, Qt::LeftButton);
      clicked = true;
    }
    EXPECT_EQ(window.logViews()->layout(), c.layout);
    EXPECT_EQ(visible("Mapa"), c.map);
    EXPECT_EQ(visible("Llista"), c.list);
    EXPECT_EQ(visible("Eti_Llista"), c.list);
    EXPECT_EQ(visible("Grafic"), c.graph);
    // These two stay in all eight arrangements, even with no view left.
    EXPECT_TRUE(visible("Panel"));
    EXPECT_TRUE(visible("Panelillo1"));
    EXPECT_EQ(visible("PanelInfo"), c.legend);
    EXPECT_EQ(visible("Panelillo2"), c.buttons);
    EXPECT_EQ(visible("Panelillo3"), c.window);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(action(name("M_ViewSel", i))->isChecked(), wanted[i]);
      EXPECT_EQ(action(name("M_QPrint", i))->isVisible(), wanted[i]);
      EXPECT_EQ(button(name("B_View", i))->backColour(), wanted[i] ? QColor(0, 255, 0) : QColor(192, 192, 192));
      // In the first case nothing is clicked and nothing need be stored yet. In the second only
      // the graph is clicked, but all three settings are expected, so one click stores the state
      // of every view.
      if (clicked) EXPECT_EQ(core::readSetting(QStringLiteral("View_%1").arg(i), "x"), wanted[i] ? "1" : "0");
    }
    // Hiding the list does not empty it; its rows are there when it comes back.
    EXPECT_EQ(listRows(), 3000);
  }
}

TEST_F(LogViews, UntickingAllAndTickingOneFromTheMenuRestoresThatView) {
  testing_env::installSampleLog();
  open("Demo_Flight");
  // The views go off one at a time, through arrangements 3 and 6 to 7.
  for (int i = 0; i < 3; ++i) QTest::mouseClick(button(name("B_View", i)), Qt::LeftButton);
  EXPECT_EQ(window.logViews()->layout(), 7);
  for (const char* panel : {"Mapa", "Llista", "Grafic", "PanelInfo", "Panelillo2", "Panelillo3"})
    EXPECT_FALSE(visible(panel)) << panel;
  EXPECT_TRUE(visible("Panelillo1"));

  action(name("M_ViewSel", 2))->trigger();
  // The menu item and the box show one state, so using one has to tick the other.
  EXPECT_TRUE(button(name("B_View", 2))->isChecked());
  EXPECT_EQ(window.logViews()->layout(), 6);
  EXPECT_TRUE(visible("Grafic"));
  EXPECT_TRUE(visible("PanelInfo"));
  // The graph had been hidden, so this checks that it comes back with its channels and not as an
  // empty surface.
  EXPECT_EQ(surface()->inputs().channels.size(), 13u);
  EXPECT_EQ(widget(QStringLiteral("Grafic"))->y(), core::twipsToPx(10));
}

TEST_F(LogViews, WindowModeStartsWithFramesAtATenthFromEachEnd) {
  openGenerated("f1001", 1001);
  ASSERT_EQ(window.session().rowCount(), 1001);
  // Rows run from 0 to 1000. A tenth of that from each end gives 100 and 900, and both rows belong
  // to the selection.
  QTest::mouseClick(button(name("Enfinestrar", 1)), Qt::LeftButton);
  EXPECT_TRUE(window.windowModeOn());
  EXPECT_EQ(window.windowSelection(), (views::RowSpan{100, 900}));
  for (const char* overlay : {"MarcFinestra(0)", "MarcFinestra(1)", "Finestra(0)", "Finestra(1)"})
    EXPECT_TRUE(visible(overlay)) << overlay;
  EXPECT_TRUE(action(name("M_Win", 1))->isChecked());
  EXPECT_FALSE(action(name("M_Win", 0))->isChecked());
  EXPECT_EQ(button(name("Enfinestrar", 1))->backColour(), QColor(0, 255, 0));
  EXPECT_EQ(button(name("Enfinestrar", 0))->backColour(), QColor(192, 192, 192));
  // The frames stand on their rows and the shading reaches them.
  EXPECT_EQ(widget(QStringLiteral("MarcFinestra(0)"))->x(), qRound(surface()->xForRow(100)));
  // QRect's right() is the last pixel inside, so one is added to get the edge that must meet the
  // frame.
  EXPECT_EQ(widget(QStringLiteral("Finestra(0)"))->geometry().right() + 1, qRound(surface()->xForRow(100)));
  // The map follows the selection.
  EXPECT_EQ(map()->rangeFrom(), 100);
  EXPECT_EQ(map()->rangeTo(), 900);
  EXPECT_FALSE(visible("Reguardar"));

  // The menu turns the mode off as the button does, and the map goes back to the whole log, rows 0
  // to 1000.
  action(name("M_Win", 0))->trigger();
  EXPECT_FALSE(window.windowModeOn());
  EXPECT_FALSE(visible("Finestra(1)"));
  EXPECT_EQ(map()->rangeFrom(), 0);
  EXPECT_EQ(map()->rangeTo(), 1000);
}

TEST_F(LogViews, FrameDragsFollowThePointerAndCrossingDragsAreRefused) {
  openGenerated("f1001", 1001);
  QTest::mouseClick(button(name("Enfinestrar", 1)), Qt::LeftButton);
  // Asks the surface anew at each call, so every check sees the positions after the latest drag.
  const auto frames = [&] { return surface()->frames(); };

  // A refused drag puts the frame back on its old row. It is not moved as far as it could go, so
  // 100 stays 100.
  dragFrame(0, surface()->xForRow(950));  // beyond the right frame
  EXPECT_DOUBLE_EQ(frames().left, 100);
  // The frames may not share a row either; the selection keeps them apart.
  dragFrame(0, surface()->xForRow(900));  // onto it
  EXPECT_DOUBLE_EQ(frames().left, 100);
  dragFrame(1, surface()->width() + 20.0);  // past the last row
  EXPECT_DOUBLE_EQ(frames().right, 900);
  dragFrame(1, surface()->xForRow(50));  // left of the left frame
  EXPECT_DOUBLE_EQ(frames().right, 900);
  // A refused release must let the frame go like any other, or the next plain mouse move would
  // carry it along.
  expectNoFrameHeld();

  dragFrame(0, surface()->xForRow(300));
  // A drag ends on a whole pixel, which is about 1000 / width rows. The tiny addition covers
  // floating-point rounding.
  EXPECT_NEAR(frames().left, 300, 1000.0 / surface()->width() + 1e-9);
  dragFrame(1, surface()->xForRow(600));
  EXPECT_NEAR(frames().right, 600, 1000.0 / surface()->width() + 1e-9);
  EXPECT_TRUE(visible("Reguardar"));
  EXPECT_TRUE(visible("LoZoom"));
  // The map takes the selection's whole rows, not the frames' own positions, which can lie between
  // two rows.
  EXPECT_EQ(map()->rangeFrom(), window.windowSelection().first);
  EXPECT_EQ(map()->rangeTo(), window.windowSelection().last);
}

TEST_F(LogViews, AnyMouseButtonDragsAFrame) {
  openGenerated("f1001", 1001);
  QTest::mouseClick(button(name("Enfinestrar", 1)), Qt::LeftButton);
  // The right and middle buttons go through the same press, move and release as the left one, and
  // must also let go at the end.
  dragFrame(0, surface()->xForRow(300), Qt::RightButton);
  EXPECT_NEAR(surface()->frames().left, 300, 1000.0 / surface()->width() + 1e-9);
  dragFrame(1, surface()->xForRow(600), Qt::MiddleButton);
  EXPECT_NEAR(surface()->frames().right, 600, 1000.0 / surface()->width() + 1e-9);
  expectNoFrameHeld();
  EXPECT_TRUE(visible("LoZoom"));
}

TEST_F(LogViews, ZoomTakesTheFramesRowsAndZoomsBackOut) {
  openGenerated("f1001", 1001);
  QTest::mouseClick(button(name("Enfinestrar", 1)), Qt::LeftButton);
  dragFrame(1, surface()->xForRow(700));  // a release shows the zoom button
  ASSERT_TRUE(visible("LoZoom"));
  // The frames are set between rows on purpose, so the zoom has to settle on whole ones.
  window.logViews()->windowMode()->placeFrames({100.4, 200.6});

  QTest::mouseClick(button("LoZoom"), Qt::LeftButton);
  EXPECT_EQ(button("LoZoom")->text(), "Zoom OUT");
  EXPECT_TRUE(window.session().zoomed());
  // The end is one past the last row drawn: 201 here means that row 200 stands on the last pixel,
  // as the checks below show.
  EXPECT_EQ(window.zoomRange(), (views::RowSpan{100, 201}));
  EXPECT_TRUE(surface()->range().zoomed);
  EXPECT_EQ(surface()->range().zoomStart, 100);
  EXPECT_EQ(surface()->range().zoomEnd, 201);
  EXPECT_DOUBLE_EQ(surface()->xForRow(100), 0);
  EXPECT_DOUBLE_EQ(surface()->xForRow(200), surface()->width() - 1);
  // This button goes with the frames of an unzoomed graph, so it is hidden while the zoom lasts.
  EXPECT_FALSE(visible("Reguardar"));
  EXPECT_EQ(map()->rangeFrom(), 100);
  EXPECT_EQ(map()->rangeTo(), 201);

  // The one button works both ways: its text names what the next click will do.
  QTest::mouseClick(button("LoZoom"), Qt::LeftButton);
  EXPECT_EQ(button("LoZoom")->text(), "Zoom IN");
  EXPECT_FALSE(window.session().zoomed());
  // Without a zoom the range ends at the row count, 1001, while the map's range ends at the last
  // row, 1000.
  EXPECT_EQ(window.session().zoomRange().last, 1001);
  EXPECT_FALSE(surface()->range().zoomed);
  EXPECT_DOUBLE_EQ(surface()->xForRow(1000), surface()->width() - 1);
  EXPECT_EQ(map()->rangeTo(), 1000);

  // Window mode off cancels a zoom.
  QTest::mouseClick(button("LoZoom"), Qt::LeftButton);
  // The zoom has to be on again at this point, or the checks that follow would pass without
  // anything being cancelled.
  ASSERT_TRUE(window.session().zoomed());
  QTest::mouseClick(button(name("Enfinestrar", 0)), Qt::LeftButton);
  EXPECT_FALSE(window.session().zoomed());
  EXPECT_FALSE(surface()->range().zoomed);
  EXPECT_FALSE(visible("LoZoom"));
  EXPECT_FALSE(visible("MarcFinestra(0)"));
}

TEST_F(LogViews, AViewToggleKeepsTheWindowSelection) {
  openGenerated("f1001", 1001);
  QTest::mouseClick(button(name("Enfinestrar", 1)), Qt::LeftButton);
  // Both targets lie half a row off, so the frames can come to rest between rows.
  dragFrame(0, surface()->xForRow(300.5));
  dragFrame(1, surface()->xForRow(600.5));
  // The selection is already in whole rows, whatever fraction the frames have.
  const views::RowSpan kept = window.windowSelection();
  int stops = 0;
  QObject::connect(window.logViews(), &views::LogViewController::stopRequested, [&] { ++stops; });
  QTest::mouseClick(button(name("B_View", 1)), Qt::LeftButton);
  // At least one stop is asked for before the views are rearranged; more than one does no harm.
  EXPECT_GE(stops, 1);
  EXPECT_EQ(window.windowSelection(), kept);
  // After the toggle the frame stands exactly on the selection's first row. The frames are placed
  // again from the selection, so any fraction from the drag is gone.
  EXPECT_DOUBLE_EQ(surface()->frames().left, kept.first);
  EXPECT_EQ(map()->rangeFrom(), kept.first);
  EXPECT_EQ(map()->rangeTo(), kept.last);
}

TEST_F(LogViews, OpeningAnotherLogLeavesWindowModeAndZoom) {
  openGenerated("f1001", 1001);
  QTest::mouseClick(button(name("Enfinestrar", 1)), Qt::LeftButton);
  dragFrame(1, surface()->xForRow(700));
  QTest::mouseClick(button("LoZoom"), Qt::LeftButton);
  // The log change has to meet a live zoom and window mode, or there would be nothing to leave.
  ASSERT_TRUE(window.session().zoomed());
  testing_env::installSampleLog();
  open("Demo_Flight");
  EXPECT_FALSE(window.session().zoomed());
  // The text is reset although the button is hidden, as it would otherwise offer Zoom OUT the next
  // time it is shown.
  EXPECT_EQ(button("LoZoom")->text(), "Zoom IN");
  EXPECT_FALSE(visible("LoZoom"));
  EXPECT_FALSE(window.windowModeOn());
  EXPECT_FALSE(surface()->range().zoomed);
  EXPECT_EQ(surface()->range().rowCount, 3000);
}

TEST_F(LogViews, TheCurrentRowMovesThePointerLineAndTheMapMarker) {
  testing_env::installSampleLog();
  open("Demo_Flight");
  const int row = 1500;
  // The row must have a fix, because the map position below is read without asking whether there
  // is one.
  ASSERT_TRUE(views::hasFix(window.logStore(), row));
  window.session().setCurrentRow(row);
  EXPECT_EQ(widget(QStringLiteral("Linia"))->x(), qRound(surface()->xForRow(row)));
  EXPECT_TRUE(visible("Punter"));
  const QPointF at = *map()->pixelFor(views::fixOf(window.logStore(), row));
  const QPointF centre = map()->currentMarker()->centre();
  // The marker stands on whole pixels, so its centre may be up to one pixel off the exact
  // position.
  EXPECT_NEAR(centre.x(), at.x(), 1.0);
  EXPECT_NEAR(centre.y(), at.y(), 1.0);
  window.session().setCurrentRow(0);  // on the ground before the first fix
  // A row without a fix has no place on the map. The marker is hidden instead of staying on the
  // previous row.
  EXPECT_FALSE(visible("Punter"));
}

TEST_F(LogViews, ALeftClickOnTheMapOffersThatSpot) {
  testing_env::installSampleLog();
  open("Demo_Flight");
  // The action carries the spot in its data, as latitude then longitude in a list of strings.
  QAction* point = action("PintaPunt");
  auto* popup = window.findChild<QMenu*>("ocult");
  const QPoint spot = map()->rect().center();
  // The right button offers the spot too, on the track or off it.
  QTest::mouseClick(map(), Qt::RightButton, {}, spot);
  EXPECT_TRUE(popup->isVisible());
  popup->hide();
  // With the menu hidden and the data emptied, the left click below has to do both jobs itself;
  // leftovers of the right click cannot pass for its result.
  point->setData(QVariant());

  QTest::mouseClick(map(), Qt::LeftButton, {}, spot);
  EXPECT_TRUE(popup->isVisible());
  // At the mouse, hanging to its left: the menu's right edge is at the click.
  const QPoint click = map()->mapToGlobal(spot);
  // The pixel after the menu's last one is the click's x, since right() still lies inside the
  // rectangle.
  EXPECT_EQ(popup->geometry().right() + 1, click.x());
  EXPECT_EQ(popup->y(), click.y());
  const QStringList latLon = point->data().toStringList();
  ASSERT_EQ(latLon.size(), 2);
  const views::GeoPoint expected = *map()->positionAt(QPointF(spot));
  // The position travels as text, so this also asks that the strings keep enough digits.
  EXPECT_NEAR(latLon[0].toDouble(), expected.lat, 1e-9);
  EXPECT_NEAR(latLon[1].toDouble(), expected.lon, 1e-9);
  EXPECT_GT(latLon[0].toDouble(), 41);  // the sample's airfield
  popup->hide();
}

TEST_F(LogViews, AFilteredChannelLeavesNoGapInTheLegend) {
  // Numbered by column, not by legend label: RPM is column 3 but label 1. It is written before the
  // open, as the filters count at the load.
  core::writeSetting("Filter_3", "0");  // RPM
  testing_env::installSampleLog();
  open("Demo_Flight");
  EXPECT_EQ(widget<QLabel>(name("Label1", 0))->text(), "Cycle");
  // EGT moves up from label 2 to label 1 and GPS Height from 12 to 11, which frees label 12.
  EXPECT_EQ(widget<QLabel>(name("Label1", 1))->text(), "EGT");
  EXPECT_EQ(widget<QLabel>(name("Label1", 11))->text(), "GPS Height");
  EXPECT_FALSE(visible(name("Label1", 12)));
  // One label fewer: 234 * 12 + 120 = 2928 twips.
  EXPECT_EQ(widget(QStringLiteral("PanelInfo"))->height(), core::twipsToPx(234 * 12 + 120));
  EXPECT_FALSE(widget<QLabel>("Eti_Llista")->text().contains("RPM"));
}

TEST_F(LogViews, ALogWithoutFixesHidesTheMarkersAndKeepsTheMapFrame) {
  testing_env::installSampleLog();
  open("Demo_Flight");
  // A copy of the sample's scale, taken before the next open, to compare with afterwards.
  const auto frame = map()->scale();
  ASSERT_TRUE(frame.has_value());
  // The strings are split after \xBA because a hex escape in C++ takes every hex digit that
  // follows: joined to "00" it would become one oversized character.
  testing_env::writeLog("ground",
                        "Date,Time,RPM,Longitude,Latitude\r\n"
                        "01/01/15,10:00:01,60000,000\xBA"
                        "00.0000E,41\xBA"
                        "23.4567N\r\n"
                        "01/01/15,10:00:02,65000,000\xBA"
                        "00.0000E,41\xBA"
                        "23.5000N\r\n");
  open("ground");
  EXPECT_EQ(window.session().rowCount(), 2);
  // The longitude is zero in both rows, so neither is a fix, although the latitude is filled in.
  EXPECT_FALSE(window.session().hasFix());
  EXPECT_FALSE(visible("IniciT"));
  EXPECT_FALSE(visible("FinalT"));
  // Without fixes there is nothing to fit a new map frame to, so the scale of the log before it
  // stays.
  ASSERT_TRUE(map()->scale().has_value());
  EXPECT_DOUBLE_EQ(map()->scale()->left, frame->left);
  EXPECT_DOUBLE_EQ(map()->scale()->top, frame->top);
}

TEST_F(LogViews, AHeaderOnlyLogOpensEmpty) {
  testing_env::writeLog("empty", "Date,Time,RPM\r\n");
  open("empty");
  EXPECT_EQ(window.session().rowCount(), 0);
  EXPECT_EQ(listRows(), 0);
  EXPECT_TRUE(visible("Grafic"));
  EXPECT_FALSE(visible("IniciT"));
  // With no rows there is no first or last row to stand on. Turning the mode on, dragging a frame
  // and pressing zoom twice must all pass without a zoom being set.
  QTest::mouseClick(button(name("Enfinestrar", 1)), Qt::LeftButton);
  dragFrame(0, 10);
  QTest::mouseClick(button("LoZoom"), Qt::LeftButton);
  QTest::mouseClick(button("LoZoom"), Qt::LeftButton);
  EXPECT_FALSE(window.session().zoomed());
  // The surface still paints a picture, just one without curves.
  EXPECT_FALSE(surface()->image().isNull());
}

// Zooms load the open log again: from memory while its file is the one read, from the file once
// it changed. A same-size rewrite given back its time passes for the file read.
TEST_F(LogViews, AZoomReadsTheLogAgainOnlyWhenItsFileChanged) {
  const QByteArray first = "Date,Time,RPM\r\nd,t,60000\r\nd,t,61000\r\nd,t,62000\r\nd,t,63000\r\n";
  const QString path = testing_env::writeLog("again", first);
  open("again");
  ASSERT_EQ(window.session().rowCount(), 4);
  QTest::mouseClick(button(name("Enfinestrar", 1)), Qt::LeftButton);
  // A released drag brings up the zoom button that is used below.
  dragFrame(1, surface()->xForRow(3));
  // The time has to be read before the file is rewritten, to be given back afterwards.
  const QDateTime readAt = QFileInfo(path).lastModified();

  QByteArray sameSize = first;
  // Five digits replace five digits, so the size does not change and only the contents differ.
  sameSize.replace("60000", "10000");
  testing_env::writeLog("again", sameSize);
  {
    // Qt sets a file's time only while it is open. The block closes it again before the zoom looks
    // at the file.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(readAt, QFileDevice::FileModificationTime));
  }
  QTest::mouseClick(button("LoZoom"), Qt::LeftButton);
  ASSERT_TRUE(window.session().zoomed());
  // The file now says 10000, so 60000 can only have come from memory.
  EXPECT_EQ(window.logStore().rawLine(0), "d,t,60000");
  EXPECT_EQ(window.session().columns()[2].minimum, "60000");

  // This text is shorter, so the change shows in the size, whatever the time says.
  testing_env::writeLog("again", "Date,Time,RPM\r\nd,t,5\r\nd,t,7\r\n");
  // Zooming out loads too. It finds the changed file and takes over its two rows, minimum and
  // maximum included.
  QTest::mouseClick(button("LoZoom"), Qt::LeftButton);
  EXPECT_FALSE(window.session().zoomed());
  EXPECT_EQ(window.session().rowCount(), 2);
  EXPECT_EQ(listRows(), 2);
  EXPECT_EQ(window.logStore().rawLine(0), "d,t,5");
  EXPECT_EQ(window.session().columns()[2].maximum, "7");
}

// The open log's file is replaced by one without header: the reload says so, and the log stays
// open without rows, so no command works on rows the file no longer holds.
TEST_F(LogViews, AReloadOfAChangedFileThatIsRefusedLeavesTheLogWithoutRows) {
  openGenerated("swapped", 1001);
  ASSERT_EQ(window.session().rowCount(), 1001);
  // The file changes behind the window's back: nothing is opened here, and the window still holds
  // 1001 rows.
  const QString path = testing_env::writeLog("swapped", "no header here\r\n1,2,3\r\n");
  testing_env::services().prompts.clear();
  action(name("M_ViewSel", 0))->trigger();  // the map unticked: a reload
  const auto& calls = testing_env::services().prompts.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].icon, platform::Icon::Warning);
  // The message shows the path with the platform's own separators, so the expected path is
  // converted first.
  EXPECT_TRUE(calls[0].text.contains(QDir::toNativeSeparators(path)));
  EXPECT_TRUE(window.logOpen());
  // This differs from opening another log that is refused, where the rows stay. Here the refused
  // file is the open log's own, so its old rows no longer stand for anything on disk.
  EXPECT_EQ(window.session().rowCount(), 0);
  EXPECT_EQ(window.logStore().rowCount(), 0);
  EXPECT_EQ(listRows(), 0);
  EXPECT_FALSE(surface()->image().isNull());
  // The map's track is emptied as well, although the map was the view just unticked.
  EXPECT_EQ(map()->track().rowCount(), 0);
}

}  // namespace

// Under the window's own palette (set by the colour settings) the selected row still reads: its
// text is drawn in the list's background colour on the foreground colour.
TEST_F(LogViews, TheSelectedListRowReadsInvertedInTheWindow) {
  // Colours are stored as decimal numbers with blue in the high byte: 8388608 is 0x800000, blue
  // 128, and 65535 is 0x00FFFF, full green and red.
  core::writeSetting("ColorB_ListPanel", "8388608");  // navy
  core::writeSetting("ColorF_ListPanel", "65535");    // yellow
  // The window already exists, so the stored colours have to be applied to it; writing them alone
  // would not recolour it.
  window.session().changeColours();
  testing_env::installSampleLog();
  open("Demo_Flight");
  window.show();
  // Qt paints disabled widgets from a separate colour group of the palette, which must carry the
  // inverted colours too.
  window.setEnabled(false);  // as while a dialog blocks it
  auto* list = widget<views::LogList>("Llista");
  list->setCurrentIndex(list->model()->index(3, 0));
  // The viewport is grabbed, not the whole list, because visualRect gives its rectangle in
  // viewport coordinates.
  const QImage image = list->viewport()->grab().toImage();
  const QRect row = list->visualRect(list->model()->index(3, 0));
  int fill = 0, text = 0;
  for (int y = row.top(); y <= row.bottom(); ++y)
    for (int x = row.left(); x < std::min(row.right(), image.width()); ++x) {
      const QColor c = image.pixelColor(x, y);
      // On the selected row the fill is the plain foreground colour, so it is matched exactly.
      if (c == QColor(255, 255, 0)) ++fill;
      // Smoothed letters shade from navy into yellow, so all pixels with little red and green are
      // counted. The other rows have a navy background too, but only the selected row is scanned,
      // where such pixels can only be text.
      if (c.red() < 60 && c.green() < 60) ++text;  // navy, or nearly
    }
  EXPECT_GT(fill, 0);
  // More than a stray pixel or two is asked for, so that real letters must have been drawn.
  EXPECT_GT(text, 20);
  window.setEnabled(true);
}
