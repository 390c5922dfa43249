/*
 * Drives the import command from the chosen file to the opened log. A test queues a path for the
 * chooser and a name for the input box, adds an answer where a replace question is due, and
 * triggers the menu action. The import stores the chosen file's folder in New_Files before it asks
 * for the name, then copies the file into the data folder and opens the copy. The logs differ in
 * their RPM values, so the bytes tell which content a name holds.
 */
#include "core/settings.h"
#include "log_file_fixture.h"
#include "read_only_folder.h"

namespace {

using exporttest::logBytes;
using exporttest::LogFileTest;
using exporttest::readBytes;
using platform::Answer;

class ImportTest : public LogFileTest {
 protected:
  // The name has two dots on purpose: only the last suffix is dropped for the proposed name, which
  // gives "track.2".
  ImportTest() : source(outside("track.2.txt")) { exporttest::writeBytes(source, logBytes(40)); }
  QString source;
};

TEST_F(ImportTest, CopiesTheFileUnderTheTypedNameAndOpensIt) {
  // With another log open first, the test shows that the import switches the window to the new
  // one.
  testing_env::writeLog("before", logBytes(1));
  openByName("before");
  chooser().queue(source);
  prompts().queueInput(QStringLiteral(" imported "));
  trigger("M_Import");
  expectInput(0, "Input NAME", "Import Track", "track.2");
  // The name is free, so the name box is the only prompt.
  EXPECT_EQ(calls().size(), 1u);
  EXPECT_EQ(openName(), "imported");
  EXPECT_EQ((QStringList{"before.txt", "imported.txt"}), dataFiles());
  EXPECT_EQ(readBytes(dataLog("imported")), logBytes(40));
  EXPECT_EQ(readBytes(source), logBytes(40));
  EXPECT_EQ(core::readSetting("New_Files", "unset"), testing_env::outsideFolder() + "/");
}

TEST_F(ImportTest, CancelOrEmptyNameStopsAfterStoringTheFolder) {
  for (const std::optional<QString>& input :
       {std::optional<QString>(), std::optional<QString>(QString()), std::optional<QString>(QStringLiteral("  "))}) {
    // Set to another value on every pass, so a folder stored by the pass before cannot satisfy the
    // check.
    core::writeSetting("New_Files", "elsewhere");
    chooser().queue(source);
    prompts().queueInput(input);
    trigger("M_Import");
    EXPECT_EQ(core::readSetting("New_Files", "unset"), testing_env::outsideFolder() + "/");
    EXPECT_EQ(openName(), "");
    EXPECT_TRUE(dataFiles().isEmpty());
    EXPECT_FALSE(anyMessage());
  }
}

TEST_F(ImportTest, OntoAnExistingLogAsksAndOnlyYesReplacesIt) {
  testing_env::writeLog("open", logBytes(1));
  openByName("open");
  chooser().queue(source);
  prompts().queueInput(QStringLiteral("open"));
  prompts().queueAnswer(Answer::No);
  trigger("M_Import");
  // Index 0 is the name box and index 1 the replace question.
  expectAsk(1, exporttest::kReplaceQuestion, "Import Track", Answer::No);
  EXPECT_EQ(readBytes(dataLog("open")), logBytes(1));

  // Under the open log's own name: replaced, and the log reopens with the new content.
  prompts().clear();
  int reopened = 0;
  // The name is "open" before and after, so only the signal shows that the log was loaded again.
  // It is connected after the first opening, which is therefore not counted.
  QObject::connect(&window.session(), &session::LogSession::opened, [&] { ++reopened; });
  chooser().queue(source);
  prompts().queueInput(QStringLiteral("open"));
  prompts().queueAnswer(Answer::Yes);
  trigger("M_Import");
  EXPECT_EQ(openName(), "open");
  EXPECT_EQ(reopened, 1);
  EXPECT_EQ(readBytes(dataLog("open")), logBytes(40));
  EXPECT_EQ(dataFiles(), QStringList{"open.txt"});
}

TEST_F(ImportTest, ADataLogImportedOntoItselfIsKept) {
  const QString self = testing_env::writeLog("self", logBytes(5));
  chooser().queue(self);
  prompts().queueInput(QStringLiteral("self"));
  trigger("M_Import");
  // Source and target are the same file, so no replace question comes up, and the content must
  // survive.
  EXPECT_EQ(calls().size(), 1u);
  EXPECT_EQ(openName(), "self");
  EXPECT_EQ(readBytes(self), logBytes(5));
  EXPECT_EQ(dataFiles(), QStringList{"self.txt"});
}

TEST_F(ImportTest, UnsafeNamesAndMissingFilesAreTold) {
  chooser().queue(source);
  prompts().queueInput(QStringLiteral("../../outside"));
  trigger("M_Import");
  expectToldLast({"../../outside"});
  EXPECT_TRUE(dataFiles().isEmpty());
  EXPECT_EQ(openName(), "");

  prompts().clear();
  // No name is queued here, as the file to import does not exist.
  chooser().queue(outside("nowhere.txt"));
  trigger("M_Import");
  expectToldLast({"nowhere.txt"});
  EXPECT_EQ(openName(), "");
}

TEST_F(ImportTest, CopyFailureTellsNamesTheFilesAndOpensNothing) {
  testing_env::writeLog("kept", logBytes(1));
  openByName("kept");
  {
    exporttest::ReadOnlyFolder guard(core::dataFolder());
    ASSERT_TRUE(guard.effective());
    chooser().queue(source);
    prompts().queueInput(QStringLiteral("kept"));
    // The replacement is agreed to, so it is the copy itself that fails; the message must name
    // both the source and the target.
    prompts().queueAnswer(Answer::Yes);
    trigger("M_Import");
  }
  expectToldLast({"track.2.txt", "kept.txt"});
  EXPECT_EQ(openName(), "kept");
  EXPECT_EQ(readBytes(dataLog("kept")), logBytes(1));
  EXPECT_EQ(dataFiles(), QStringList{"kept.txt"});
}

}  // namespace
