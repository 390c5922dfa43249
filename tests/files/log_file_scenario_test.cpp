// A user's round: import the sample from elsewhere, rename it, open another log, delete it.
#include "notes_window_fixture.h"

namespace {

using exporttest::readBytes;
using platform::Answer;

using UserRound = exporttest::OpenLogTest;

TEST_F(UserRound, ImportRenameOpenAndDeleteKeepTheDataFolderAndTheWindowInStep) {
  const QByteArray sample = readBytes(QStringLiteral(AVELOR_SAMPLES_DIR "/Demo_Flight.txt"));
  ASSERT_FALSE(sample.isEmpty());
  const QString elsewhere = outside("Demo_Flight.txt");
  exporttest::writeBytes(elsewhere, sample);
  testing_env::writeLog("Short", "Date,Time,RPM\r\n01/06/21,10:00:00,1000\r\n01/06/21,10:00:01,1100\r\n");

  chooser().queue(elsewhere);
  prompts().queueInput(QStringLiteral("Demo_Flight"));
  trigger("M_Import");
  EXPECT_EQ(openName(), "Demo_Flight");
  EXPECT_EQ((QStringList{"Demo_Flight.txt", "Short.txt"}), dataFiles());
  // Kept to show that the rename leaves the loaded rows as they were.
  const int sampleRows = window.logStore().rowCount();
  EXPECT_GT(sampleRows, 2);
  EXPECT_EQ(window.windowTitle(), "Brennik Avelor Viewer- Demo_Flight");

  // Renaming asks for a confirmation first and for the new name second.
  prompts().queueAnswer(Answer::Yes);
  prompts().queueInput(QStringLiteral("Sunday"));
  trigger("M_Rename");
  EXPECT_EQ(openName(), "Sunday");
  EXPECT_EQ((QStringList{"Short.txt", "Sunday.txt"}), dataFiles());
  EXPECT_EQ(readBytes(dataLog("Sunday")), sample);
  EXPECT_EQ(window.logStore().rowCount(), sampleRows);

  chooser().queue(dataLog("Short"));
  trigger("M_Openlog");
  EXPECT_EQ(openName(), "Short");
  EXPECT_EQ(window.logStore().rowCount(), 2);
  // List rows count from zero, so row 1 is the second data line of Short, with the time 10:00:01
  // and 1100 RPM.
  EXPECT_EQ(listRow(1).trimmed(), "01/06/21  10:00:01    1100");

  // One Yes is enough to delete. The window is then left without an open log, and the command is
  // disabled because nothing remains for it to delete.
  prompts().queueAnswer(Answer::Yes);
  trigger("M_Delete");
  EXPECT_EQ(openName(), "");
  EXPECT_EQ(dataFiles(), QStringList{"Sunday.txt"});
  EXPECT_FALSE(window.findChild<QAction*>("M_Delete")->isEnabled());
  // The prompts are not cleared during the round, so this covers the import, the rename, the
  // opening and the deletion together.
  EXPECT_FALSE(anyMessage());
}

}  // namespace
