/*
 * Checks what the open and import commands ask of the file chooser and how they treat its answer.
 * The scripted chooser records each request and hands back the queued path, so a test reads
 * titles, folders and names from calls() in the order of the triggers. Opening starts in the data
 * folder, while importing starts in the folder kept in New_Files, or in the program folder as long
 * as none is stored.
 */
#include "core/app_paths.h"
#include "core/settings.h"
#include "log_file_fixture.h"

namespace {

using exporttest::LogFileTest;

TEST_F(LogFileTest, ChooserForOpenStartsInTheDataFolderWithTheWildcard) {
  trigger("M_Openlog");
  ASSERT_EQ(chooser().calls().size(), 1u);
  const platform::OpenFileRequest& r = chooser().calls()[0];
  EXPECT_EQ(r.title, "Open log");
  EXPECT_EQ(r.fileLabel, "Input NAME");
  EXPECT_EQ(r.initialFolder, core::dataFolder());
  EXPECT_FALSE(r.initialFolder.endsWith('/'));
  EXPECT_EQ(r.initialName, "*.txt");
}

TEST_F(LogFileTest, ChooserForImportStartsInTheProgramFolderThenInTheLastImportFolder) {
  trigger("M_Import");
  ASSERT_EQ(chooser().calls().size(), 1u);
  EXPECT_EQ(chooser().calls()[0].title, "Import Track");
  EXPECT_EQ(chooser().calls()[0].fileLabel, "Input NAME");
  EXPECT_EQ(chooser().calls()[0].initialFolder, core::programFolder());
  EXPECT_EQ(chooser().calls()[0].initialName, "*.txt");

  // The folder is kept even though the import is then cancelled at the name box.
  const QString source = outside("far.txt");
  exporttest::writeBytes(source, exporttest::logBytes(1));
  chooser().queue(source);
  // A missing input stands for a cancelled name box; the folder was stored before that box.
  prompts().queueInput(std::nullopt);
  trigger("M_Import");
  EXPECT_EQ(core::readSetting("New_Files", "unset"), testing_env::outsideFolder() + "/");
  trigger("M_Import");
  ASSERT_EQ(chooser().calls().size(), 3u);
  // The third request is the first one made after the folder was stored, and it carries the stored
  // text with its closing slash.
  EXPECT_EQ(chooser().calls()[2].initialFolder, testing_env::outsideFolder() + "/");
}

TEST_F(LogFileTest, CancelledEmptyOrWildcardAnswersDoNothing) {
  testing_env::writeLog("Open", exporttest::logBytes(1));
  openByName("Open");
  // The wildcard is the name the chooser starts with, so getting it back, with or without blanks,
  // means that no file was chosen.
  const std::optional<QString> answers[] = {std::nullopt, QString(), QStringLiteral("   "), QStringLiteral("*.txt"),
                                            QStringLiteral(" *.txt ")};
  for (const auto& a : answers) {
    chooser().queue(a);
    trigger("M_Openlog");
    chooser().queue(a);
    trigger("M_Import");
    EXPECT_EQ(openName(), "Open");
    EXPECT_TRUE(calls().empty());
    // A cancel at the chooser stores no folder, unlike a cancel at the name box.
    EXPECT_EQ(core::readSetting("New_Files", "unset"), "unset");
    EXPECT_EQ(dataFiles(), QStringList{"Open.txt"});
  }
}

TEST_F(LogFileTest, TitlesFollowTheInterfaceLanguage) {
  // The language must be stored before the second window is built; the fixture's own window
  // already exists by then.
  core::writeSetting("Language", "1");
  app::MainWindow spanish;
  spanish.findChild<QAction*>("M_Openlog")->trigger();
  spanish.findChild<QAction*>("M_Import")->trigger();
  ASSERT_EQ(chooser().calls().size(), 2u);
  EXPECT_EQ(chooser().calls()[0].title, "Abrir log");
  EXPECT_EQ(chooser().calls()[0].fileLabel, "Entre el Nombre");
  EXPECT_EQ(chooser().calls()[1].title, "Importar Track");
}

}  // namespace
