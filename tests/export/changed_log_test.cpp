// The open log's file changed on disk after it was read: note, Save selection and the exports refuse.
#include "core/control_names.h"
#include "core/options.h"
#include "files/notes_window_fixture.h"
#include "views/face_button.h"
#include "views/log_view_controller.h"
#include "views/window_mode.h"

#include <QAbstractButton>

namespace {

using exporttest::readBytes;
using platform::Answer;

// The seconds run from 10 up, so count must stay at 50 or below to give valid times. Up to row 9 a
// row takes 24 bytes with its line end: row 5 is "01/06/21,10:00:15,1457".
QByteArray rows(int count) {
  QByteArray log = "Date,Time,RPM\r\n";
  for (int r = 0; r < count; ++r)
    log += "01/06/21,10:00:" + QByteArray::number(10 + r) + ",14" + QByteArray::number(r) + "7\r\n";
  return log;
}

class ChangedLogTest : public exporttest::OpenLogTest {
 protected:
  ChangedLogTest() {
    // With the question before an export turned off, the last message told is the refusal itself.
    core::options().askBeforeExport = 0;
    open("Flight", loaded);
    QTest::mouseClick(widget<QAbstractButton>("Enfinestrar(1)"), Qt::LeftButton);
    window.logViews()->windowMode()->placeFrames({2, 6});
    prompts().clear();
  }
  // Looks at the last message alone, so the prompts must be cleared between two commands;
  // otherwise an earlier refusal would pass for the later one.
  void expectRefused(const char* command) {
    EXPECT_TRUE(lastTold().contains("has changed on disk since it was opened: nothing was written."))
        << command << ": " << lastTold().toStdString();
    EXPECT_TRUE(lastTold().contains("Flight.txt")) << command;
  }

  // Must be declared before cut, which is computed from it. The added 12 keeps the line break and
  // ten characters of row 5, so the cut file ends with "01/06/21,1".
  const QByteArray loaded = rows(8);
  // Cut from outside in the middle of row 5.
  const QByteArray cut = loaded.left(loaded.indexOf("\r\n01/06/21,10:00:15") + 12);
};

TEST_F(ChangedLogTest, NoteSaveAndExportsRefuseAFileCutFromOutside) {
  // The log was opened whole by the fixture, so from here on the rows in memory and the file on
  // disk differ.
  exporttest::writeBytes(dataLog("Flight"), cut);

  prompts().queueInput(QStringLiteral("late note"));
  doubleClickRow(1);
  expectRefused("note");
  EXPECT_EQ(calls().size(), 1u) << "refused before asking for the note";

  prompts().clear();
  // The answer and the name are queued so that the save is not given up at a prompt and gets as
  // far as the check of the file.
  prompts().queueAnswer(Answer::Yes);
  prompts().queueInput(QStringLiteral("Part"));
  widget<QAbstractButton>("Reguardar")->click();
  expectRefused("save selection");

  prompts().clear();
  QTest::mouseClick(testing_env::findWidget<views::FaceButton>(window, core::indexedName("Boto_GM", 0)),
                    Qt::LeftButton);
  expectRefused("track");
  prompts().clear();
  trigger("M_QPrint(1)");
  expectRefused("print");
  prompts().clear();
  trigger("M_ExportTrack");
  expectRefused("spreadsheet");

  // No "Part" file was started, and the cut file keeps its bytes, so the refusal comes before
  // anything is written.
  EXPECT_EQ(dataFiles(), QStringList{"Flight.txt"});
  EXPECT_EQ(readBytes(dataLog("Flight")), cut);
  EXPECT_TRUE(testing_env::services().shell.opened.isEmpty());
}

TEST_F(ChangedLogTest, ANoteKeepsTheLogWritableAndAReopenAcceptsTheChangedFile) {
  prompts().queueInput(QStringLiteral("first"));
  doubleClickRow(1);
  // The first note has itself changed the file on disk. The second is accepted only if the program
  // takes its own write as the new known state of the log.
  prompts().queueInput(QStringLiteral("second"));
  doubleClickRow(2);
  EXPECT_FALSE(anyMessage()) << lastTold().toStdString();
  EXPECT_TRUE(readBytes(dataLog("Flight")).contains(" first\r\n01/06/21,10:00:12,1427, second\r\n"));

  // The cut file replaces the one with the notes; opening it by name makes this shorter content
  // the known state, and saving is allowed again.
  exporttest::writeBytes(dataLog("Flight"), cut);
  openByName("Flight");
  QTest::mouseClick(widget<QAbstractButton>("Enfinestrar(1)"), Qt::LeftButton);
  window.logViews()->windowMode()->placeFrames({1, 2});
  prompts().queueAnswer(Answer::Yes);
  prompts().queueInput(QStringLiteral("Part"));
  widget<QAbstractButton>("Reguardar")->click();
  EXPECT_FALSE(anyMessage()) << lastTold().toStdString();
  // The heading takes 15 bytes and row 0 the next 24, so this is the three-row log without row 0:
  // the heading with rows 1 and 2, as the frames were placed.
  EXPECT_EQ(readBytes(dataLog("Part")), rows(3).left(15) + rows(3).mid(15 + 24));
}

}  // namespace
