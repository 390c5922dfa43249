// The ways a log reaches the window besides File > Open log: the command line, a drop, the recent list; and Export GPX.
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "batch_fixture.h"
#include "core/settings.h"
#include "export/gpx_export.h"
#include "support/test_env.h"
#include "support/window_fixture.h"
#include "views/log_view_controller.h"
#include "session/log_session.h"
#include "views/window_mode.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

using batchtest::outsideSample;
using testing_env::informTexts;

// A missing action is reported by name and null is returned. An ASSERT cannot stand here, because
// it returns without a value.
QAction* action(QWidget& w, const QString& name) {
  QAction* a = w.findChild<QAction*>(name);
  EXPECT_NE(a, nullptr) << name.toStdString();
  return a;
}

// Plays a file drop in Qt's order, the drag entering first and the drop after it. The events only
// point at the mime data, so it stays owned here and is deleted after both have been handled.
void drop(QWidget& window, const QStringList& files) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& f : files) urls << QUrl::fromLocalFile(f);
  data->setUrls(urls);
  const QPointF at(window.width() / 2.0, window.height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &enter);
  // The drop below is sent directly and would arrive even if the entry had been refused, so the
  // acceptance needs a check of its own.
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &dropped);
  QCoreApplication::processEvents();
  delete data;
}

TEST(LogSources, PathOnTheCommandLineOpensAsFileOpenLogDoes) {
  const QString path = outsideSample(QStringLiteral("Flight"));
  // The first argument is the program's own name, as in argv; the path is the second.
  const app::CommandLine line = app::parseCommandLine({QStringLiteral("avelor-viewer"), path});
  ASSERT_EQ(line.action, app::CommandLine::Action::Window);
  EXPECT_EQ(line.openPath, path);

  app::MainWindow window;
  window.show();
  window.openPath(line.openPath);
  EXPECT_EQ(window.logName(), "Flight");
  EXPECT_EQ(window.logStore().rowCount(), 3000);
  // Copied into the Data folder first, as the menu does.
  EXPECT_TRUE(QFile::exists(QDir(testing_env::dataFolder()).filePath("Flight.txt")));

  app::MainWindow fresh;
  fresh.openPath(testing_env::outsideFolder() + QStringLiteral("/missing.txt"));
  EXPECT_FALSE(fresh.logOpen());
  // This must stop the test on an empty list, since back() needs at least one text.
  ASSERT_FALSE(informTexts().isEmpty());
  EXPECT_TRUE(informTexts().back().contains("does not exist")) << informTexts().back().toStdString();

  QFile text(testing_env::outsideFolder() + QStringLiteral("/words.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("no header here\r\n");
  // Closing writes the buffered text out, so the window reads the full file.
  text.close();
  fresh.openPath(text.fileName());
  EXPECT_FALSE(fresh.logOpen());
  EXPECT_EQ(fresh.windowTitle(), "Brennik Avelor Viewer");
  EXPECT_TRUE(informTexts().back().contains("is not a log")) << informTexts().back().toStdString();
  // The refusal comes before anything is left in the Data folder, where a copy would look like an
  // imported log.
  EXPECT_FALSE(QFile::exists(QDir(testing_env::dataFolder()).filePath("words.txt")));

  // Dropped, the same file is refused the same way, beside a log that opens.
  drop(fresh, {text.fileName(), outsideSample(QStringLiteral("Flight"))});
  // The refused file stands first in the drop, so the log after it opens only if one refusal does
  // not end the whole drop.
  EXPECT_EQ(fresh.logName(), "Flight");
  EXPECT_TRUE(informTexts().back().contains("is not a log")) << informTexts().back().toStdString();
  EXPECT_FALSE(QFile::exists(QDir(testing_env::dataFolder()).filePath("words.txt")));
}

TEST(LogSources, DroppedFileOpensAndSeveralAreImportedWithTheFirstOpen) {
  app::MainWindow window;
  window.show();
  drop(window, {outsideSample(QStringLiteral("One"))});
  EXPECT_EQ(window.logName(), "One");

  const QString bad = testing_env::outsideFolder() + QStringLiteral("/bad..name.txt");
  // The contents are those of a good log, so only the name with its two dots can be the reason for
  // the refusal.
  QFile::copy(outsideSample(QStringLiteral("Three")), bad);
  // The bad name stands in the middle, so the import of Three shows that the files after it are
  // still taken. Two is opened because it is the first, not the last one imported.
  drop(window, {outsideSample(QStringLiteral("Two")), bad, outsideSample(QStringLiteral("Three"))});
  EXPECT_EQ(window.logName(), "Two");
  EXPECT_TRUE(QFile::exists(QDir(testing_env::dataFolder()).filePath("Three.txt")));
  EXPECT_FALSE(QFile::exists(QDir(testing_env::dataFolder()).filePath("bad..name.txt")));
  EXPECT_EQ(informTexts().size(), 1);  // the refused name, told
}

TEST(LogSources, RecentLogsNewestFirstKeptAcrossARestart) {
  {
    // This window is gone at the end of the block, so the one built next can know the list only
    // from the settings.
    app::MainWindow window;
    EXPECT_FALSE(action(window, "M_Recent(0)")->isVisible());
    EXPECT_FALSE(action(window, "M_RecentSep")->isVisible());
    // Five logs are kept. Opening F pushes A off, leaving F, E, D, C, B; opening B again moves it
    // to the front instead of listing it twice.
    for (const char* name : {"A", "B", "C", "D", "E", "F", "B"}) window.openPath(outsideSample(QLatin1String(name)));
  }
  app::MainWindow window;
  const QStringList expected{"B", "F", "E", "D", "C"};
  for (int i = 0; i < 5; ++i) {
    QAction* item = action(window, QStringLiteral("M_Recent(%1)").arg(i));
    EXPECT_TRUE(item->isVisible()) << i;
    // The ampersand makes the digit the item's access key: the first item reads "&1 B".
    EXPECT_EQ(item->text(), QStringLiteral("&%1 %2").arg(i + 1).arg(expected[i]));
    // Settings are numbered from 1 and menu items from 0. The stored path is the copy in the Data
    // folder, not the file that was opened.
    EXPECT_EQ(core::readSetting(core::recentSettingName(i + 1), QString()),
              QDir::cleanPath(QDir(testing_env::dataFolder()).filePath(expected[i] + ".txt")));
  }
  EXPECT_TRUE(action(window, "M_RecentSep")->isVisible());

  action(window, "M_Recent(2)")->trigger();
  EXPECT_EQ(window.logName(), "E");
  // Opening from the list counts as an opening too, so E moves from third place to first.
  EXPECT_EQ(action(window, "M_Recent(0)")->text(), "&1 E");
}

TEST(LogSources, RecentLogWhoseFileIsGoneIsToldAndTakenOff) {
  // Written before the window is built, so its messages come in the language of the text expected
  // below.
  core::writeSetting("Language", "1");
  app::MainWindow window;
  window.openPath(outsideSample(QStringLiteral("Gone")));
  window.openPath(outsideSample(QStringLiteral("Kept")));
  // The copy in the Data folder is removed, as that is the file the list points to.
  ASSERT_TRUE(QFile::remove(QDir(testing_env::dataFolder()).filePath("Gone.txt")));
  // Kept was opened last and is item 0, which makes Gone item 1.
  action(window, "M_Recent(1)")->trigger();
  EXPECT_EQ(window.logName(), "Kept");
  ASSERT_EQ(informTexts().size(), 1);
  EXPECT_TRUE(informTexts().front().contains("ya no existe")) << informTexts().front().toStdString();
  EXPECT_FALSE(action(window, "M_Recent(1)")->isVisible());
  // Item 1 is kept under setting 2. It must be emptied as well, or the lost log would be back in
  // the menu at the next start.
  EXPECT_TRUE(core::readSetting(core::recentSettingName(2), QString()).isEmpty());
}

TEST(LogSources, ExportGpxWritesTheSelectionIntoTheDataFolder) {
  // Each turn builds a new window after writing the language, so the caption is the one set at
  // start. With no log open the command is disabled.
  for (const auto& [language, caption] : {std::pair{"3", "Export GPX"}, std::pair{"4", "Exporter GPX"}}) {
    core::writeSetting("Language", language);
    app::MainWindow window;
    EXPECT_EQ(action(window, "M_ExportGpx")->text(), caption);
    EXPECT_FALSE(action(window, "M_ExportGpx")->isEnabled());
  }
  app::MainWindow window;
  window.show();
  window.openPath(outsideSample(QStringLiteral("Flight")));
  // Window mode has to be on before a selection can be restored; without it the export would not
  // be limited to these rows.
  QTest::mouseClick(testing_env::findWidget<QAbstractButton>(window, QStringLiteral("Enfinestrar(1)")), Qt::LeftButton);
  // Both ends belong to the selection, so this is 100 rows, and the count below runs up to and
  // including 1099.
  window.logViews()->windowMode()->restoreSelection(1000, 1099);
  action(window, "M_ExportGpx")->trigger();
  const QString gpx = exporting::gpxPath(QStringLiteral("Flight"));
  // The shell service records what it is asked to open: the finished file, once.
  ASSERT_EQ(testing_env::services().shell.opened, QStringList{gpx});
  QFile file(gpx);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  int fixes = 0;
  // A row counts as a fix only when both coordinates are other than zero. The condition adds 1 or
  // 0 for each row.
  for (int r = 1000; r <= 1099; ++r) fixes += window.logStore().longitude(r) != 0 && window.logStore().latitude(r) != 0;
  EXPECT_EQ(file.readAll().count("<trkpt "), fixes);
  // Without this the test would also pass on a stretch with no fixes, where both counts are 0.
  EXPECT_GT(fixes, 0);
}

}  // namespace

namespace {

TEST(LogSources, FirstStartCopiesTheShippedSampleIntoAnEmptyDataFolder) {
  const QString sample = outsideSample(QStringLiteral("Demo_Flight"));
  ASSERT_TRUE(QFile::exists(sample));
  QDir data(testing_env::dataFolder());
  // A sample that does not exist is answered with false.
  EXPECT_FALSE(app::installSampleIntoEmptyData(testing_env::outsideFolder() + QStringLiteral("/none.txt")));
  // The folder itself goes, not just its contents, so the next call has to create it.
  ASSERT_TRUE(data.removeRecursively());
  EXPECT_TRUE(app::installSampleIntoEmptyData(sample));  // no Data folder yet
  EXPECT_TRUE(QFile::exists(data.filePath("Demo_Flight.txt")));
  // A Data folder with anything in it is the user's: nothing is added.
  ASSERT_TRUE(QFile::rename(data.filePath("Demo_Flight.txt"), data.filePath("Mine.txt")));
  // After the renaming the sample's own name is free, so it is the presence of another file that
  // prevents the copy.
  EXPECT_FALSE(app::installSampleIntoEmptyData(sample));
  EXPECT_EQ(data.entryList(QDir::Files), QStringList{"Mine.txt"});
}

}  // namespace
