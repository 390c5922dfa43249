// Writes that fall short, as on a full disk: every command says what failed, names the system's
// reason and leaves the file it would have replaced as it was.
#include "core/control_names.h"
#include "core/options.h"
#include "export/print_commands.h"
#include "files/notes_window_fixture.h"
#include "support/file_size_limit.h"
#include "views/face_button.h"

#include <QAbstractButton>
#include <cerrno>

namespace {

using exporttest::readBytes;
using platform::Answer;

// Runs five commands, each under a file size limit, and checks that the failure is told and the
// target file unchanged. The fixture opens the sample log in window mode. The test then fills the
// targets with known bytes, notes the folder's file list and works through a table that pairs a
// command with the file it would replace. The limit lasts only while a command runs, so the checks
// themselves can read and write freely.
class ShortWriteTest : public exporttest::OpenLogTest {
 protected:
  ShortWriteTest() {
    // The print and track commands below queue no answers, so the question before an export is
    // switched off.
    core::options().askBeforeExport = 0;
    testing_env::installSampleLog();
    openByName("Demo_Flight");
    trigger("M_Win(1)");
    prompts().clear();
  }
  QString dataFile(const QString& name) { return QDir(core::dataFolder()).filePath(name); }
};

TEST_F(ShortWriteTest, EveryWriterTellsTheReasonAndKeepsThePreviousFile) {
  const QString pdf = exporting::printPdfPath(exporting::PrintView::Graph, QStringLiteral("Demo_Flight"));
  const QString kml = dataFile(QStringLiteral("Demo_Flight.kml"));
  const QString part = dataLog(QStringLiteral("Part"));
  const QString log = dataLog(QStringLiteral("Demo_Flight"));
  const QString imported = dataLog(QStringLiteral("Imported"));
  const QByteArray previous = "a complete earlier file";
  for (const QString& path : {pdf, kml, part, imported}) exporttest::writeBytes(path, previous);
  const QString elsewhere = outside(QStringLiteral("other.txt"));
  // The import reads a copy of the log from outside the data folder, so the source is as long as
  // the log itself.
  exporttest::writeBytes(elsewhere, readBytes(log));
  const QByteArray logBytes = readBytes(log);
  // Taken after the targets are written, so that any difference at the end comes from the
  // commands.
  const QStringList files = dataFiles();

  struct Command {
    const char* name;
    QString file;
    std::function<void()> run;
  };
  const std::vector<Command> commands = {
      {"print", pdf, [&] { trigger("M_QPrint(2)"); }},
      {"track", kml,
       [&] {
         QTest::mouseClick(testing_env::findWidget<views::FaceButton>(window, core::indexedName("Boto_GM", 0)),
                           Qt::LeftButton);
       }},
      {"save selection", part,
       [&] {
         // All replies are queued before the click, because the command runs to its end inside it.
         prompts().queueAnswer(Answer::Yes);
         prompts().queueInput(QStringLiteral("Part"));
         prompts().queueAnswer(Answer::Yes);
         widget<QAbstractButton>("Reguardar")->click();
       }},
      {"import", imported,
       [&] {
         chooser().queue(elsewhere);
         prompts().queueInput(QStringLiteral("Imported"));
         prompts().queueAnswer(Answer::Yes);
         trigger("M_Import");
       }},
      {"note", log,
       [&] {
         prompts().queueInput(QStringLiteral("a note"));
         doubleClickRow(1);
       }},
  };
  for (const Command& c : commands) {
    prompts().clear();
    {
      // 64 KiB for a single file. The limit ends with this block, before the results are read.
      testing_env::FileSizeLimit limit(64 * 1024);
      if (!limit.active()) GTEST_SKIP() << "no file size limit on this system";
      c.run();
    }
    const QString told = lastTold();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(c.file))) << c.name << ": " << told.toStdString();
    // EFBIG is the system's error for a write beyond the file size limit, and the message must
    // contain its text as Qt gives it.
    EXPECT_TRUE(told.contains(qt_error_string(EFBIG))) << c.name << ": " << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("saved as"))) << c.name;
    // The note goes into the open log itself, so that file is compared with its own earlier
    // content and the others with the bytes written above.
    EXPECT_EQ(readBytes(c.file), c.file == log ? logBytes : previous) << c.name;
  }
  EXPECT_EQ(dataFiles(), files) << "no temporary file is left behind";
  EXPECT_TRUE(testing_env::services().shell.opened.isEmpty());
}

}  // namespace
