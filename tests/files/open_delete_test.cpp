/*
 * Drives the open, import and delete commands of the main window with file choices and answers
 * queued beforehand, then checks the open log's name, the files in the Data folder and the boxes
 * shown. A test first writes its logs, then queues what the chooser and the prompts will give, and
 * triggers the menu action last, because the action takes the queued values while it runs. Logs
 * are told apart by their bytes, made by logBytes with different numbers, so a file replaced by
 * mistake shows up. The failure tests make the Data folder read-only just around the command.
 */
#include "log_file_fixture.h"
#include "read_only_folder.h"

namespace {

using exporttest::logBytes;
using exporttest::LogFileTest;
using exporttest::readBytes;
using platform::Answer;

TEST_F(LogFileTest, OpenNamesTheChosenDataLogByItsBaseName) {
  // The name holds a dot of its own. Just the last suffix may go: flight.2.txt opens as flight.2,
  // not as flight.
  testing_env::writeLog("flight.2", logBytes(7));
  chooser().queue(dataLog("flight.2"));
  trigger("M_Openlog");
  EXPECT_EQ(openName(), "flight.2");
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(dataFiles(), QStringList{"flight.2.txt"});
  EXPECT_TRUE(window.findChild<QAction*>("M_Delete")->isEnabled());
}

TEST_F(LogFileTest, OpenFromElsewhereBringsThatVeryFileIn) {
  const QString source = outside("trip.txt");
  exporttest::writeBytes(source, logBytes(10));
  chooser().queue(source);
  trigger("M_Openlog");
  EXPECT_EQ(openName(), "trip");
  EXPECT_TRUE(calls().empty());
  // The file is copied in, not moved: the Data folder has the bytes and the source still has them
  // too.
  EXPECT_EQ(readBytes(dataLog("trip")), logBytes(10));
  EXPECT_EQ(readBytes(source), logBytes(10));

  // The same bytes again: nothing to replace, no question.
  openByName(QString());
  chooser().queue(source);
  trigger("M_Openlog");
  EXPECT_EQ(openName(), "trip");
  EXPECT_TRUE(calls().empty());
}

TEST_F(LogFileTest, OpenFromElsewhereAsksBeforeReplacingADifferentLogOfThatName) {
  // The Data folder's trip and the incoming trip.txt differ in content, which is what makes the
  // open ask. A third log, other, is the open one, so a refused replace can be told from a
  // finished one.
  testing_env::writeLog("trip", logBytes(1));
  testing_env::writeLog("other", logBytes(2));
  openByName("other");
  const QString source = outside("trip.txt");
  exporttest::writeBytes(source, logBytes(50));

  chooser().queue(source);
  prompts().queueAnswer(Answer::No);
  trigger("M_Openlog");
  expectAsk(0, exporttest::kReplaceQuestion, "Open log", Answer::No);
  EXPECT_EQ(openName(), "other");
  EXPECT_EQ(readBytes(dataLog("trip")), logBytes(1));

  // Clearing the recorded calls lets the count below cover this second run alone: one question and
  // no further message.
  prompts().clear();
  chooser().queue(source);
  prompts().queueAnswer(Answer::Yes);
  trigger("M_Openlog");
  EXPECT_EQ(calls().size(), 1u);
  EXPECT_EQ(openName(), "trip");
  EXPECT_EQ(readBytes(dataLog("trip")), logBytes(50));
  EXPECT_EQ((QStringList{"other.txt", "trip.txt"}), dataFiles());
}

TEST_F(LogFileTest, OpenOfAMissingOrUnnameableFileTellsAndKeepsTheOpenLog) {
  testing_env::writeLog("kept", logBytes(1));
  openByName("kept");
  chooser().queue(outside("gone.txt"));
  trigger("M_Openlog");
  expectToldLast({"gone.txt"});
  EXPECT_EQ(openName(), "kept");

  prompts().clear();
  // This file does exist, so the refusal comes from its name: the colon is not accepted in a log
  // name.
  const QString odd = outside("bad:name.txt");
  exporttest::writeBytes(odd, logBytes(2));
  chooser().queue(odd);
  trigger("M_Openlog");
  expectToldLast({"bad:name.txt"});
  EXPECT_EQ(openName(), "kept");
  EXPECT_EQ(dataFiles(), QStringList{"kept.txt"});
}

// Files the open refuses, as users bring them: each is refused before it replaces a log of its
// name, and no copy of it is left in the Data folder, whichever command brought it.
TEST_F(LogFileTest, FileThatIsNoLogNeitherReplacesALogNorStaysInTheDataFolder) {
  const QByteArray good =
      QByteArrayLiteral("Date,Time,RPM,Notes\r\n01/06/21,10:00:00,70000,engine check\r\n01/06/21,10:00:01,70100,\r\n");
  QByteArray binary;
  // 37 is odd, so 256 steps in a row give each byte value once (0, 37, 74, ... and 259 wraps to
  // 3). The 1024 bytes hold each value four times, NUL included.
  for (int i = 0; i < 1024; ++i) binary += static_cast<char>((i * 37) & 0xFF);
  const QString utf16Text = QStringLiteral("Date,Time,RPM\r\n01/06/21,10:00:00,5\r\n");
  // The two leading bytes are the little-endian byte order mark. The length is passed explicitly
  // because ASCII text in UTF-16 has a zero in each pair of bytes, and it is doubled because
  // size() counts 16-bit units.
  const QByteArray utf16 = QByteArrayLiteral("\xFF\xFE") +
                           QByteArray(reinterpret_cast<const char*>(utf16Text.utf16()), utf16Text.size() * 2);
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"empty", {}},
      {"binary", binary},
      {"UTF-16", utf16},
      {"all NUL", QByteArray(4096, '\0')},
      {"preamble only", QByteArrayLiteral("Avelor v3\r\nSerial 1234\r\n")},
      {"header past the tenth line", QByteArray("x\n").repeated(10) + "Date,Time\n01/06/21,10:00:00\n"},
  };
  testing_env::writeLog("demo", good);
  openByName("demo");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same bytes come under two names: demo.txt collides with the open log, fresh.txt with
    // nothing. The first shows that no log is replaced, the second that no new file stays behind.
    const QString source = outside("demo.txt");
    exporttest::writeBytes(source, c.bytes);
    const QString fresh = outside("fresh.txt");
    exporttest::writeBytes(fresh, c.bytes);

    prompts().clear();
    chooser().queue(source);
    // A Yes is ready on purpose: if the open did ask to replace, it would get consent and the
    // damage to demo would show below.
    prompts().queueAnswer(Answer::Yes);
    trigger("M_Openlog");
    chooser().queue(fresh);
    trigger("M_Openlog");
    chooser().queue(fresh);
    prompts().queueInput(QStringLiteral("imported"));
    trigger("M_Import");

    // The refusal has to come before the replace question, so no question may be among the
    // recorded calls of the three commands.
    for (const platform::PromptCall& call : calls()) EXPECT_NE(call.kind, platform::PromptCall::Kind::Ask);
    EXPECT_TRUE(lastTold().contains("is not a log")) << lastTold().toStdString();
    EXPECT_EQ(openName(), "demo");
    EXPECT_EQ(readBytes(dataLog("demo")), good);
    EXPECT_EQ(dataFiles(), QStringList{"demo.txt"});
  }
}

TEST_F(LogFileTest, OpenCopyFailureTellsAndOpensNothing) {
  testing_env::writeLog("kept", logBytes(1));
  openByName("kept");
  const QString source = outside("new.txt");
  exporttest::writeBytes(source, logBytes(3));
  {
    // The guard covers the command alone; its destructor gives write permission back at the end of
    // the block. Without the check of effective() the copy might succeed and the test would prove
    // nothing about failure.
    exporttest::ReadOnlyFolder guard(core::dataFolder());
    ASSERT_TRUE(guard.effective());
    chooser().queue(source);
    trigger("M_Openlog");
  }
  expectToldLast({"new.txt"});
  EXPECT_EQ(openName(), "kept");
  EXPECT_EQ(dataFiles(), QStringList{"kept.txt"});
}

TEST_F(LogFileTest, DeleteAsksWithTheLogNameAndOnlyYesDeletes) {
  testing_env::writeLog("doomed", logBytes(1));
  testing_env::writeLog("bystander", logBytes(2));
  openByName("doomed");

  // The empty optional queues no answer at all, and that has to keep the log just as No does.
  for (const std::optional<Answer> answer : {std::optional<Answer>(Answer::No), std::optional<Answer>()}) {
    prompts().clear();
    if (answer) prompts().queueAnswer(*answer);
    trigger("M_Delete");
    expectAsk(0, "Are you sure to delete?", "doomed", Answer::No);
    EXPECT_EQ(openName(), "doomed");
    EXPECT_EQ(readBytes(dataLog("doomed")), logBytes(1));
  }

  prompts().clear();
  prompts().queueAnswer(Answer::Yes);
  trigger("M_Delete");
  EXPECT_EQ(openName(), "");
  EXPECT_EQ(dataFiles(), QStringList{"bystander.txt"});
  // With no log open the command is disabled, the counterpart of the enabled check after an open.
  EXPECT_FALSE(window.findChild<QAction*>("M_Delete")->isEnabled());
}

TEST_F(LogFileTest, DeleteThatFailsTellsAndKeepsTheLogOpen) {
  testing_env::writeLog("stuck", logBytes(1));
  openByName("stuck");
  {
    // Removing a file needs write permission on its folder, not on the file, so a read-only folder
    // is enough to make the delete fail.
    exporttest::ReadOnlyFolder guard(core::dataFolder());
    ASSERT_TRUE(guard.effective());
    prompts().queueAnswer(Answer::Yes);
    trigger("M_Delete");
  }
  expectToldLast({"stuck.txt"});
  EXPECT_EQ(openName(), "stuck");
  EXPECT_EQ(readBytes(dataLog("stuck")), logBytes(1));
}

}  // namespace
