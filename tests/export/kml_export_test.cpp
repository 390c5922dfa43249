/*
 * Drives the KML and web-map commands through a real main window and checks what reaches the disk,
 * the shell and the prompts. A test opens a generated log, clicks the Track or Point button or the
 * map's popup item, then reads the written file or the link passed to the recording shell.
 * Expected counts come from the window's own log store, where a zero longitude or latitude means
 * no fix. The options are shared by the whole program, so a test sets those it depends on before
 * it clicks.
 */
#include "app/main_window.h"
#include "core/app_paths.h"
#include "core/control_names.h"
#include "core/options.h"
#include "core/settings.h"
#include "kml_fixture.h"
#include "support/decimal_comma_locale.h"
#include "support/window_fixture.h"
#include "views/face_button.h"
#include "views/graph_surface.h"
#include "views/log_list.h"
#include "views/log_view_controller.h"
#include "views/map_panel.h"
#include "session/log_session.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

QString name(const char* base, int i) { return core::indexedName(base, i); }

// A missing file reads as empty bytes, so the checks on its content fail instead of the helper.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts opening tags of that name at any depth, and fails the test if the document is not
// well-formed XML.
int count(const QByteArray& doc, const char* element) {
  int n = 0;
  QXmlStreamReader reader(doc);
  while (!reader.atEnd())
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String(element)) ++n;
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  return n;
}

class KmlCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stored before the window is built, so that the window starts with this setting in place;
    // this is also why the window is a pointer and not a plain member.
    core::writeSetting("Export5", "0");
    window = std::make_unique<app::MainWindow>();
    window->show();
  }
  template <typename T = QWidget>
  T* widget(const QString& objectName) {
    return testing_env::findWidget<T>(*window, objectName);
  }
  // The log has to be on disk first, since the session opens it by its name.
  void openGenerated(const QString& logName, int rows) {
    testing_env::writeGeneratedLog(logName, rows);
    window->session().open(logName);
  }
  void click(int button) { QTest::mouseClick(widget<views::FaceButton>(name("Boto_GM", button)), Qt::LeftButton); }
  QString kml(const QString& logName) { return QDir(core::dataFolder()).filePath(logName + ".kml"); }
  platform::RecordingShell& shell() { return testing_env::services().shell; }
  platform::ScriptedPrompts& prompts() { return testing_env::services().prompts; }

  std::unique_ptr<app::MainWindow> window;
  // A click on the map's centre: the press and its release where it was (a press that moves on
  // drags the map).
  void clickMapCentre() {
    auto* map = widget<views::MapPanel>("Mapa");
    const QPointF centre(map->rect().center());
    // A mouse event carries the buttons held after it happened: the left one for the press, none
    // for the release.
    for (const auto& [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                                        std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}}) {
      QMouseEvent event(type, centre, map->mapToGlobal(centre), Qt::LeftButton, buttons, Qt::NoModifier);
      QCoreApplication::sendEvent(map, &event);
    }
  }
};

}  // namespace

TEST_F(KmlCommand, TrackButtonWritesTheFileReplacingAnOldOneAndOpensIt) {
  openGenerated("f300", 300);
  const QString path = kml("f300");
  {
    // The inner block closes the file, so the old content is on disk and the handle released
    // before the export replaces it.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  core::options().everyNthPoint = 1;
  prompts().clear();
  click(0);
  const QByteArray doc = readAll(path);
  ASSERT_TRUE(doc.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
  int fixes = 0;
  const logdata::LogStore& store = window->logStore();
  // Each comparison adds 1 for a row with both coordinates, so this is the number of placemarks
  // expected when no row is skipped.
  for (int r = 0; r < store.rowCount(); ++r) fixes += store.longitude(r) != 0 && store.latitude(r) != 0;
  EXPECT_EQ(count(doc, "Placemark"), fixes);
  EXPECT_EQ(shell().opened, QStringList{path});
  EXPECT_TRUE(prompts().calls().empty());
  EXPECT_TRUE(widget<views::FaceButton>(name("Boto_GM", 0))->isEnabled());
}

TEST_F(KmlCommand, AskBeforeExportShowsTheExportOptionsFirst) {
  openGenerated("f100", 100);
  core::options().askBeforeExport = 1;
  bool asked = false;
  // The dialog runs its own event loop inside click(0), so the code that handles it must be queued
  // beforehand; it runs once that loop is turning.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // The application has other top-level widgets, hidden ones too; only the visible options
      // dialog is wanted.
      if (!w->isVisible() || w->objectName() != "Configura") continue;
      asked = true;
      // Integer division gives 66, so the frame must start no lower than 66 pixels from the top.
      EXPECT_LE(w->findChild<QGroupBox*>("Frame1")->y(), 1000 / 15);
      // While the export waits for the dialog its buttons take no second export.
      EXPECT_FALSE(widget<views::FaceButton>(name("Boto_GM", 0))->isEnabled());
      EXPECT_FALSE(widget<views::FaceButton>(name("Boto_GM", 1))->isEnabled());
      w->findChild<QRadioButton*>("Option1(1)")->click();  // the track this time
      // Closes the dialog, which lets the export go on and click(0) return.
      w->findChild<QPushButton*>("Command1")->click();
    }
  });
  click(0);
  // Without this check a dialog that never appeared could go unnoticed, as the checks inside the
  // timer would simply not run.
  EXPECT_TRUE(asked);
  const QByteArray doc = readAll(kml("f100"));
  EXPECT_TRUE(doc.contains("http://www.opengis.net/kml/2.2"));
  EXPECT_EQ(count(doc, "LineString"), 1);
  EXPECT_EQ(shell().opened.size(), 1);
  EXPECT_TRUE(widget<views::FaceButton>(name("Boto_GM", 0))->isEnabled());
  // The choice made in the dialog stays in the options after the export.
  EXPECT_EQ(core::options().trackLines, 1);
}

TEST_F(KmlCommand, RangeFollowsZoomThenWindowMode) {
  openGenerated("f1001", 1001);
  core::options().everyNthPoint = 1;
  // With marks off and the line on, the document has one coordinates list to count.
  core::options().markPoints = 0;
  core::options().trackLines = 1;
  auto pointsWritten = [&] {
    click(0);
    const QByteArray doc = readAll(kml("f1001"));
    // The opening tag with its space and line end is 13 + 1 + 2 = 16 characters, so begin is the
    // first point. Each point ends with a line break, so counting the breaks counts the points.
    const int begin = doc.indexOf("<coordinates> \r\n") + 16;
    return doc.mid(begin, doc.indexOf("</coordinates>") - begin).count("\r\n");
  };
  int fixes = 0, fixesBetween = 0;
  const logdata::LogStore& store = window->logStore();
  for (int r = 0; r < store.rowCount(); ++r) {
    const bool fix = store.longitude(r) != 0 && store.latitude(r) != 0;
    fixes += fix;
    // With 1001 rows, window mode starts out covering rows 100 to 900, a tenth of 1000 in from
    // either end.
    fixesBetween += fix && r >= 100 && r <= 900;
  }
  EXPECT_EQ(pointsWritten(), fixes);
  QTest::mouseClick(widget<views::FaceButton>(name("Enfinestrar", 1)), Qt::LeftButton);
  EXPECT_EQ(pointsWritten(), fixesBetween);
  QTest::mouseClick(widget<views::FaceButton>("LoZoom"), Qt::LeftButton);
  ASSERT_TRUE(window->session().zoomed());
  // Window mode is still on, but the zoom takes precedence over it.
  window->session().zoomTo({500, 510});  // the zoom range alone decides
  // Rows 500 to 510 are 510 - 500 + 1 = 11, less those without a fix.
  EXPECT_EQ(
      pointsWritten(), 11 - [&] {
        int missing = 0;
        for (int r = 500; r <= 510; ++r) missing += store.longitude(r) == 0 || store.latitude(r) == 0;
        return missing;
      }());
}

TEST_F(KmlCommand, NoLogOpenWritesNothing) {
  click(0);
  EXPECT_TRUE(shell().opened.isEmpty());
  EXPECT_TRUE(QDir(core::dataFolder()).entryList({"*.kml"}).isEmpty());
}

TEST_F(KmlCommand, PointButtonNeedsASelectedRowAndOpensItsLink) {
  openGenerated("f400", 400);
  // Dropping earlier prompts lets the test require exactly one call after the click.
  prompts().clear();
  click(1);
  ASSERT_EQ(prompts().calls().size(), 1u);
  EXPECT_EQ(prompts().calls()[0].text, "Select a point");
  EXPECT_EQ(prompts().calls()[0].title, "Point");
  EXPECT_EQ(prompts().calls()[0].icon, platform::Icon::Information);
  EXPECT_TRUE(shell().opened.isEmpty());

  const logdata::LogStore& store = window->logStore();
  int row = 0;
  while (store.longitude(row) == 0 || store.latitude(row) == 0) ++row;
  auto* list = widget<views::LogList>("Llista");
  // Ten rows past the first fix, so a link built from the first fix instead of the selected row
  // would not match.
  list->setCurrentIndex(list->model()->index(row + 10, 0));
  click(1);
  ASSERT_EQ(shell().opened.size(), 1);
  // The link's q takes latitude before longitude, hence 'Y' before 'X'.
  EXPECT_EQ(shell().opened[0], QString("https://maps.google.com/maps?&q=%1,%2&z=%3&t=h&hl=es")
                                   .arg(store.coordinate(row + 10, 'Y'), store.coordinate(row + 10, 'X'),
                                        store.coordinate(row + 10, 'Z')));
  // A row without a fix opens nothing.
  list->setCurrentIndex(list->model()->index(0, 0));
  click(1);
  // Still the one link from before: the click on row 0 added none.
  EXPECT_EQ(shell().opened.size(), 1);
}

TEST_F(KmlCommand, MapPopupOpensTheClickedSpotOnTheStoredHost) {
  // The stored host ends in a slash, and the link must still have a single one before "maps".
  core::writeSetting("Map_Host", "http://maps.example.test/");
  openGenerated("f400", 400);
  clickMapCentre();
  auto* item = window->findChild<QAction*>("PintaPunt");
  // The click leaves the spot in the action's data as two texts, which the link takes in the same
  // order.
  ASSERT_EQ(item->data().toStringList().size(), 2);
  // The click opened the popup menu; it is closed here because the test triggers the action
  // directly.
  window->findChild<QMenu*>("ocult")->hide();
  item->trigger();
  ASSERT_EQ(shell().opened.size(), 1);
  const QStringList spot = item->data().toStringList();
  // Unlike the Point button's link, this one has no z part.
  EXPECT_EQ(shell().opened[0], QString("http://maps.example.test/maps?&q=%1,%2&t=h&hl=es").arg(spot[0], spot[1]));
}

TEST_F(KmlCommand, LinksKeepThePointUnderADecimalCommaLocale) {
  // Set before the log is opened, so that reading the file and building the links both run under
  // this locale.
  USE_DECIMAL_COMMA_LOCALE();
  openGenerated("f400", 400);
  const logdata::LogStore& store = window->logStore();
  int row = 0;
  while (store.longitude(row) == 0 || store.latitude(row) == 0) ++row;
  auto* list = widget<views::LogList>("Llista");
  list->setCurrentIndex(list->model()->index(row, 0));
  click(1);
  clickMapCentre();
  window->findChild<QMenu*>("ocult")->hide();
  window->findChild<QAction*>("PintaPunt")->trigger();
  ASSERT_EQ(shell().opened.size(), 2);
  // Accepts digits with an optional "." fraction; a decimal comma does not match.
  const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
  // The parts exclude commas, so a latitude written as 41,5 would add a third part to q and the
  // pattern would not match at all.
  const QRegularExpression point(QStringLiteral("q=([^,&]+),([^,&]+)&z=([^&]+)&"));
  const QRegularExpression spot(QStringLiteral("q=([^,&]+),([^,&]+)&t=h"));
  // The shell keeps the links in the order of the clicks: first the Point button's, then the
  // popup's.
  for (const auto& [link, pattern] : {std::pair{shell().opened[0], point}, std::pair{shell().opened[1], spot}}) {
    const QRegularExpressionMatch m = pattern.match(link);
    ASSERT_TRUE(m.hasMatch()) << link.toStdString();
    // The first pattern has three captures and the second two; group 0 is the whole match and is
    // skipped.
    for (int part = 1; part <= m.lastCapturedIndex(); ++part)
      EXPECT_TRUE(number.match(m.captured(part)).hasMatch()) << link.toStdString();
  }
  EXPECT_TRUE(number.match(store.firstLat()).hasMatch()) << store.firstLat().toStdString();
  EXPECT_TRUE(number.match(store.firstLon()).hasMatch()) << store.firstLon().toStdString();
}

TEST_F(KmlCommand, ShellFailureIsTold) {
  openGenerated("f50", 50);
  // The recording shell still notes what it was asked to open, which the check on the link's
  // message relies on.
  shell().succeed = false;
  prompts().clear();
  click(0);
  ASSERT_EQ(prompts().calls().size(), 1u);
  EXPECT_TRUE(prompts().calls()[0].text.contains("was written, but could not be opened"));
  // The failure to open comes after the writing, so the file stays.
  EXPECT_TRUE(QFile::exists(kml("f50")));

  // A web-map link is not a written file: the message names the link and does not claim a file.
  const logdata::LogStore& store = window->logStore();
  int row = 0;
  while (store.longitude(row) == 0 || store.latitude(row) == 0) ++row;
  auto* list = widget<views::LogList>("Llista");
  list->setCurrentIndex(list->model()->index(row, 0));
  prompts().clear();
  click(1);
  ASSERT_EQ(prompts().calls().size(), 1u);
  const QString told = prompts().calls()[0].text;
  EXPECT_TRUE(told.startsWith(shell().opened.back() + " could not be opened: ")) << told.toStdString();
  EXPECT_FALSE(told.contains("written")) << told.toStdString();
  EXPECT_EQ(prompts().calls()[0].title, "Point");
}
