/*
 * Runs the rename command on an open log and checks the prompts, the open log's name and the Data
 * folder afterwards. The command asks for confirmation, then for the new name, and asks a third
 * time if another log has that name; answers are queued in that order before the trigger. Whatever
 * stops it, be it a refusal, a bad name or a failing disk, the log stays open as old.
 */
#include "log_file_fixture.h"
#include "read_only_folder.h"

namespace {

using exporttest::logBytes;
using exporttest::LogFileTest;
using exporttest::readBytes;
using platform::Answer;

const QString kRenamePrompt = QStringLiteral("Entre el nuevo nombre");

// Starts each test with old open and holding logBytes(1), so those bytes tell where the log ended
// up.
class RenameTest : public LogFileTest {
 protected:
  RenameTest() {
    testing_env::writeLog("old", logBytes(1));
    openByName("old");
  }
};

TEST_F(RenameTest, AsksFirstThenProposesTheNameAndRenamesTheFile) {
  prompts().queueAnswer(Answer::Yes);
  // Blanks at both ends are trimmed, while the one inside the name is kept.
  prompts().queueInput(QStringLiteral("  new name  "));
  trigger("M_Rename");
  expectAsk(0, "Rename log?", "old", Answer::No);
  expectInput(1, kRenamePrompt, "Rename", "old");
  EXPECT_EQ(calls().size(), 2u);
  EXPECT_EQ(openName(), "new name");
  EXPECT_EQ(dataFiles(), QStringList{"new name.txt"});
  EXPECT_EQ(readBytes(dataLog("new name")), logBytes(1));
}

TEST_F(RenameTest, NoCancelAndEmptyNamesChangeNothing) {
  struct Case {
    std::optional<Answer> answer;
    std::optional<QString> input;
  };
  // The first two cases end at the question, so the name box is never reached. The other three
  // pass it and stop at the name: cancelled, empty, or blanks that trim to nothing.
  const Case cases[] = {{Answer::No, {}},
                        {std::nullopt, {}},
                        {Answer::Yes, std::nullopt},
                        {Answer::Yes, QString()},
                        {Answer::Yes, QStringLiteral("   ")}};
  for (const Case& c : cases) {
    prompts().clear();
    if (c.answer) prompts().queueAnswer(*c.answer);
    // A name is queued just for the cases that get as far as the name box.
    if (c.answer == Answer::Yes) prompts().queueInput(c.input);
    trigger("M_Rename");
    EXPECT_FALSE(anyMessage());
    EXPECT_EQ(openName(), "old");
    EXPECT_EQ(dataFiles(), QStringList{"old.txt"});
  }
}

TEST_F(RenameTest, OntoAnotherLogAsksAndOnlyYesReplacesIt) {
  testing_env::writeLog("taken", logBytes(9));
  prompts().queueAnswer(Answer::Yes);
  prompts().queueInput(QStringLiteral("taken"));
  prompts().queueAnswer(Answer::No);
  trigger("M_Rename");
  // Call 2 is the replace question, after the confirmation (0) and the name box (1).
  expectAsk(2, exporttest::kReplaceQuestion, "Rename", Answer::No);
  EXPECT_EQ(openName(), "old");
  EXPECT_EQ(readBytes(dataLog("old")), logBytes(1));
  EXPECT_EQ(readBytes(dataLog("taken")), logBytes(9));

  prompts().clear();
  prompts().queueAnswer(Answer::Yes);
  prompts().queueInput(QStringLiteral("taken"));
  prompts().queueAnswer(Answer::Yes);
  trigger("M_Rename");
  EXPECT_EQ(openName(), "taken");
  EXPECT_EQ(dataFiles(), QStringList{"taken.txt"});
  // The file called taken now has the bytes of old, not its former logBytes(9).
  EXPECT_EQ(readBytes(dataLog("taken")), logBytes(1));
}

TEST_F(RenameTest, SameNameOrOnlyLetterCaseKeepsTheLog) {
  prompts().queueAnswer(Answer::Yes);
  prompts().queueInput(QStringLiteral("old"));
  trigger("M_Rename");
  // Two calls mean no replace question: the file that already has this name is the log itself.
  EXPECT_EQ(calls().size(), 2u);
  EXPECT_EQ(openName(), "old");
  EXPECT_EQ(readBytes(dataLog("old")), logBytes(1));

  prompts().clear();
  prompts().queueAnswer(Answer::Yes);
  prompts().queueInput(QStringLiteral("OLD"));
  trigger("M_Rename");
  EXPECT_FALSE(anyMessage());
  EXPECT_EQ(openName(), "OLD");
  // One file, listed in the new letter case, is expected whether or not the file system tells old
  // from OLD.
  EXPECT_EQ(dataFiles(), QStringList{"OLD.txt"});
  EXPECT_EQ(readBytes(dataLog("OLD")), logBytes(1));
}

TEST_F(RenameTest, UnsafeNamesAreRefusedWithAMessage) {
  for (const QString& name :
       {QStringLiteral("../escape"), QStringLiteral("sub/dir"), QStringLiteral("a:b"), QStringLiteral("..")}) {
    prompts().clear();
    prompts().queueAnswer(Answer::Yes);
    prompts().queueInput(name);
    trigger("M_Rename");
    expectToldLast({name});
    EXPECT_EQ(openName(), "old");
    EXPECT_EQ(dataFiles(), QStringList{"old.txt"});
    // This name would land one level above the Data folder, where dataFiles() does not look, so it
    // is checked on its own.
    EXPECT_FALSE(QFile::exists(QDir(core::dataFolder()).filePath("../escape.txt")));
  }
}

TEST_F(RenameTest, FailureTellsAndKeepsTheLogUnderItsName) {
  {
    exporttest::ReadOnlyFolder guard(core::dataFolder());
    ASSERT_TRUE(guard.effective());
    prompts().queueAnswer(Answer::Yes);
    prompts().queueInput(QStringLiteral("new"));
    trigger("M_Rename");
  }
  // The message has to name both the old file and the intended one.
  expectToldLast({"old.txt", "new.txt"});
  EXPECT_EQ(openName(), "old");
  EXPECT_EQ(dataFiles(), QStringList{"old.txt"});
  EXPECT_EQ(readBytes(dataLog("old")), logBytes(1));
}

TEST_F(RenameTest, ALogFileGoneFromDiskIsReportedNotCreated) {
  // The file disappears while the log is open, so the rename has no source. It must report old.txt
  // and leave the folder empty.
  QFile::remove(dataLog("old"));
  prompts().queueAnswer(Answer::Yes);
  prompts().queueInput(QStringLiteral("new"));
  trigger("M_Rename");
  expectToldLast({"old.txt"});
  EXPECT_EQ(openName(), "old");
  EXPECT_TRUE(dataFiles().isEmpty());
}

}  // namespace
