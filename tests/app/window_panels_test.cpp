// The view panels of the real main window follow its client area: every shown panel stays whole
// inside the window, the panels keep out of each other and stand in their order, at any size.
#include "app/main_window.h"
#include "core/control_names.h"
#include "core/twips.h"
#include "session/log_session.h"
#include "support/window_fixture.h"
#include "views/face_button.h"
#include "views/panel_layout.h"
#include "views/screen_arrangement.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class WindowPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    window.show();
    testing_env::installSampleLog();
    window.session().open("Demo_Flight");
  }
  QWidget* widget(const char* objectName) { return testing_env::findWidget(window, QLatin1String(objectName)); }
  QWidget* client() { return widget("surface"); }
  // Outer size as the window manager would give it; offscreen the frame is the client area.
  void resizeWindow(QSize outer) {
    window.resize(outer);
    QCoreApplication::processEvents();
  }
  QRect inClient(const char* objectName) {
    QWidget* w = widget(objectName);
    return QRect(w->mapTo(client(), QPoint(0, 0)), w->size());
  }
  // Each panel shown, a few pixels tall at least, inside the client area, clear of the others. The
  // list header stands 60 twips right of the others with their width, and its top is the map's
  // height, not its bottom: its last 4 pixels and a line shared with the map are as designed.
  void expectPanelsWhole(const std::vector<const char*>& panels) {
    const QRect area = client()->rect().adjusted(0, 0, core::twipsToPx(60), 0);
    for (std::size_t i = 0; i < panels.size(); ++i) {
      SCOPED_TRACE(panels[i]);
      EXPECT_TRUE(widget(panels[i])->isVisible());
      const QRect r = inClient(panels[i]);
      EXPECT_GE(r.height(), 15);
      EXPECT_GE(r.width(), 100);
      EXPECT_TRUE(area.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " in "
                                    << client()->width() << "x" << client()->height();
      for (std::size_t j = i + 1; j < panels.size(); ++j) {
        const QRect shared = r.intersected(inClient(panels[j]));
        EXPECT_FALSE(shared.width() > 1 && shared.height() > 1) << panels[j];
      }
    }
  }

  app::MainWindow window;
};

TEST_F(WindowPanels, MapListAndGraphStayWholeInsideTheWindowAtCommonSizes) {
  for (const QSize outer : {QSize(1920, 720), QSize(1366, 768), QSize(1024, 768), QSize(1920, 1080), QSize(800, 500)}) {
    SCOPED_TRACE(testing::Message() << outer.width() << "x" << outer.height());
    resizeWindow(outer);
    expectPanelsWhole({"Mapa", "Eti_Llista", "Llista", "Grafic", "Panel"});
    // Top to bottom: map, list header, list, graph; the left column beside them.
    EXPECT_LE(inClient("Mapa").bottom(), inClient("Eti_Llista").top());
    EXPECT_LE(inClient("Eti_Llista").bottom(), inClient("Llista").top());
    EXPECT_LE(inClient("Llista").bottom(), inClient("Grafic").top());
    EXPECT_LT(inClient("Panel").right(), inClient("Mapa").left());
    // The panels take the window's width, not the screen's.
    EXPECT_GE(inClient("Grafic").right(), client()->width() - 10);
  }
}

TEST_F(WindowPanels, EachArrangementFollowsAResizedWindow) {
  const struct {
    bool map, list, graph;
    std::vector<const char*> panels;
  } cases[] = {
      {true, true, false, {"Mapa", "Eti_Llista", "Llista"}},
      {true, false, true, {"Mapa", "Grafic"}},
      {false, true, true, {"Eti_Llista", "Llista", "Grafic"}},
      {false, false, true, {"Grafic"}},
      {true, false, false, {"Mapa"}},
  };
  for (const auto& c : cases) {
    const bool wanted[3] = {c.map, c.list, c.graph};
    for (int i = 0; i < 3; ++i) {
      auto* box = testing_env::findWidget<views::FaceButton>(window, core::indexedName("B_View", i));
      if (box->isChecked() != wanted[i]) QTest::mouseClick(box, Qt::LeftButton);
    }
    for (const QSize outer : {QSize(1920, 720), QSize(1024, 768)}) {
      SCOPED_TRACE(testing::Message() << c.panels.front() << " " << outer.width() << "x" << outer.height());
      resizeWindow(outer);
      expectPanelsWhole(c.panels);
    }
  }
}

TEST_F(WindowPanels, AWindowPlacedOnTheScreenKeepsTheScreensArrangement) {
  // The open log places the window over the screen: its panels are those sized for the screen.
  const views::PanelArrangement a = views::arrangePanelsOnScreen(true, true, true, widget("Eti_Llista")->font());
  EXPECT_EQ(widget("Mapa")->geometry(), views::pixelRect(a.map));
  EXPECT_EQ(widget("Eti_Llista")->geometry(), views::pixelRect(a.header));
  EXPECT_EQ(widget("Llista")->geometry(), views::pixelRect(a.list));
  EXPECT_EQ(widget("Grafic")->geometry(), views::pixelRect(a.graph));
  const double screenHeight = core::pixelsToTwips(window.screen()->availableGeometry().height());
  EXPECT_EQ(widget("Panel")->height(), core::twipsToPx(views::leftColumnHeight(screenHeight)));
}

}  // namespace
