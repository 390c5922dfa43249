// A refused file or a name without file, then every command that writes: nothing of the
// previous log may come out under the new name.
#include "core/control_names.h"
#include "core/options.h"
#include "files/notes_window_fixture.h"
#include "views/face_button.h"

#include <QAbstractButton>
#include <QMainWindow>

namespace {

using exporttest::readBytes;
using platform::Answer;

// Each test starts with the log "Good" open, window mode on and the prompts' record emptied, so
// what the test counts comes from its own steps.
class ForeignRowsTest : public exporttest::OpenLogTest {
 protected:
  ForeignRowsTest() {
    // Without this the Track command would first wait in the export options dialog.
    core::options().askBeforeExport = 0;
    // good is declared below, but its initializer has run before the constructor body starts, so
    // its bytes are ready here.
    open("Good", good);
    QTest::mouseClick(widget<QAbstractButton>("Enfinestrar(1)"), Qt::LeftButton);
    prompts().clear();
  }
  void clickExport(int button) {
    QTest::mouseClick(testing_env::findWidget<views::FaceButton>(window, core::indexedName("Boto_GM", button)),
                      Qt::LeftButton);
  }
  // Every command of the log that writes or opens something, one after the other.
  void runEveryCommand(bool noteAsks) {
    clickExport(0);  // Track
    // The click selects the second row; Point and the later commands then have a row to work on.
    const QModelIndex row = list()->model()->index(1, 0);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(row).center());
    clickExport(1);          // Point
    trigger("M_QPrint(1)");  // Print the list
    // Answers are queued before the command that asks, because the command runs to its end inside
    // trigger() or click().
    prompts().queueAnswer(Answer::Yes);
    trigger("M_ExportTrack");  // Export to a spreadsheet
    // The note text is queued only where the double click is expected to ask for it; otherwise it
    // would be left over ahead of "Part".
    if (noteAsks) prompts().queueInput(QStringLiteral("note"));
    doubleClickRow(1);  // note
    prompts().queueAnswer(Answer::Yes);
    prompts().queueInput(QStringLiteral("Part"));
    widget<QAbstractButton>("Reguardar")->click();  // Save selection
  }
  // The Data folder's files named after `name`, whatever their ending.
  QStringList filesNamed(const QString& name) {
    QStringList out;
    // The character after the name must be '.' or '_', so "Good" matches Good.txt and Good.kml but
    // not Goods.txt.
    for (const QString& f : dataFiles())
      if (f.startsWith(name + QLatin1Char('.')) || f.startsWith(name + QLatin1Char('_'))) out << f;
    return out;
  }
  QStringList shellOpened() { return testing_env::services().shell.opened; }

  const QByteArray good = exporttest::logBytes(4321);
};

TEST_F(ForeignRowsTest, ARefusedFileLeavesTheOpenLogAsItWasUnderItsOwnName) {
  testing_env::writeLog("Bad", "no header here\r\n01/06/21,10:00:00,9999\r\n");
  // Row and title are taken before the refused open, to compare with afterwards.
  const QString rowBefore = listRow(1);
  const QString title = window.windowTitle();
  window.session().open(QStringLiteral("Bad"));
  const QStringList told = testing_env::informTexts();
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].contains("Bad.txt")) << told[0].toStdString();
  EXPECT_EQ(openName(), "Good");
  EXPECT_EQ(window.windowTitle(), title);
  EXPECT_EQ(window.session().rowCount(), 2);
  EXPECT_EQ(listRow(1), rowBefore);
  EXPECT_TRUE(widget("MarcFinestra(0)")->isVisible()) << "window mode stays on";

  prompts().clear();
  runEveryCommand(true);
  // Bad.txt is the file the test wrote itself; a Bad.kml or any other companion here would hold
  // Good's rows under the wrong name.
  EXPECT_EQ(filesNamed("Bad"), QStringList{"Bad.txt"});
  EXPECT_EQ(readBytes(dataLog("Bad")), "no header here\r\n01/06/21,10:00:00,9999\r\n");
  EXPECT_TRUE(readBytes(QDir(core::dataFolder()).filePath("Good.kml")).contains("<name>Good</name>"));
  EXPECT_TRUE(readBytes(dataLog("Good")).contains(" note"));
  // The saved part begins with Good's header, not with the text of the refused file.
  EXPECT_TRUE(readBytes(dataLog("Part")).startsWith("Date,Time,RPM"));
}

TEST_F(ForeignRowsTest, ANameWithoutFileShowsThePreviousViewsButNoCommandTakesTheirRows) {
  window.session().open(QStringLiteral("Gone"));
  EXPECT_TRUE(testing_env::informTexts().isEmpty());
  EXPECT_TRUE(window.windowTitle().endsWith("- Gone"));
  EXPECT_EQ(window.session().rowCount(), 0);
  EXPECT_TRUE(listRow(1).contains("4322")) << "the panels keep what they showed";
  QTest::mouseClick(widget<QAbstractButton>("Enfinestrar(1)"), Qt::LeftButton);
  // Listed after the open and before the commands, so any file a command creates makes the
  // comparison below fail.
  const QStringList before = dataFiles();
  prompts().clear();

  runEveryCommand(false);
  EXPECT_EQ(dataFiles(), before);
  EXPECT_TRUE(filesNamed("Gone").isEmpty());
  EXPECT_TRUE(shellOpened().isEmpty()) << shellOpened().join(' ').toStdString();
  EXPECT_TRUE(testing_env::services().printer.documents.isEmpty());
  // In the other test the note changes this file; here the same double click must leave it byte
  // for byte as it was.
  EXPECT_EQ(readBytes(dataLog("Good")), good);
  const QStringList told = testing_env::informTexts();
  const QString nothing = QStringLiteral("The log \"Gone\" holds no rows: nothing was written.");
  EXPECT_EQ(told.count(nothing), 3) << told.join("\n").toStdString();  // Track, Print, Export
  EXPECT_TRUE(told.contains("Select a point")) << told.join("\n").toStdString();
  // The filter keeps messages that contain the file name anywhere, so exactly one message may
  // mention it.
  EXPECT_TRUE(told.filter("Gone.txt").size() == 1) << "Save selection names the missing file";
}

}  // namespace
