// Long jobs stopped through their progress window: no file is left and an earlier file stays whole.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/options.h"
#include "files/filtered_log.h"
#include "export/kml_export.h"
#include "files/note_rewrite.h"
#include "export/spreadsheet_export.h"
#include "kml_fixture.h"
#include "files/log_file_fixture.h"
#include "print_fixture.h"
#include "support/test_env.h"
#include "support/window_fixture.h"

namespace {

using exporting::PrintView;
using exporttest::readBytes;

class CancelledJobs : public ::testing::Test {
 protected:
  // The expected labels and questions below are English texts, so the language is set before any
  // job runs.
  CancelledJobs() { core::options().language = core::English; }
  platform::ScriptedProgress& progress() { return testing_env::services().progress; }
  platform::ScriptedPrompts& prompts() { return testing_env::services().prompts; }
  platform::RecordingShell& shell() { return testing_env::services().shell; }

  // A file standing where the job writes, to be found unchanged.
  static void plantEarlier(const QString& path) {
    // The job's folder may not exist before the first export, and the planted file could not be
    // written without it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    exporttest::writeBytes(path, QByteArrayLiteral("earlier"));
  }
  // Nothing beside the planted file: no temporary file of a dropped save remains.
  static QStringList filesBeside(const QString& path) {
    return QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files);
  }
};

TEST_F(CancelledJobs, AStoppedListPrintLeavesTheEarlierPdfAndTellsNothing) {
  const QString pdf = exporting::printPdfPath(PrintView::List, QStringLiteral("Long"));
  plantEarlier(pdf);
  // Listed after planting, so the list already holds the earlier file and any further name
  // afterwards is something the stopped job left.
  const QStringList before = filesBeside(pdf);
  // The job has to be long enough to report five times, hence the 3000 rows; a shorter list might
  // finish before the stop.
  progress().cancelAtReport = 5;
  exporting::runPrintCommand(1, printtest::sources(QStringLiteral("Long"), 3000));
  EXPECT_TRUE(progress().cancelled);
  EXPECT_EQ(progress().labels, QStringList{QStringLiteral("Printing...")});
  EXPECT_EQ(progress().openJobs, 0);
  EXPECT_EQ(readBytes(pdf), QByteArrayLiteral("earlier"));
  EXPECT_EQ(filesBeside(pdf), before);
  EXPECT_TRUE(shell().opened.isEmpty());
  // A finished print tells the user so, as the short list further down shows, but a stopped one
  // stays silent because the user stopped it.
  EXPECT_TRUE(prompts().calls().empty());
}

TEST_F(CancelledJobs, PrintAllStoppedInTheListKeepsTheMapAndGraphDone) {
  // Map and graph report twice each (start and their part), the list from its first rows on.
  progress().cancelAtReport = 4;
  // Command 4 prints the three views in one job, but each has a PDF of its own, so a view finished
  // before the stop keeps its file.
  exporting::runPrintCommand(4, printtest::sources(QStringLiteral("Three"), 3000));
  EXPECT_TRUE(progress().cancelled);
  EXPECT_TRUE(QFileInfo::exists(exporting::printPdfPath(PrintView::Map, QStringLiteral("Three"))));
  EXPECT_FALSE(QFileInfo::exists(exporting::printPdfPath(PrintView::List, QStringLiteral("Three"))));
  EXPECT_EQ(progress().openJobs, 0);
}

TEST_F(CancelledJobs, AListOfMoreThanAHundredPagesIsAskedFirstWithItsPageCount) {
  const QString pdf = exporting::printPdfPath(PrintView::List, QStringLiteral("Big"));
  // No answer is queued, so the question gets its default, which must be No: a careless key press
  // then does not start a very long print.
  exporting::runPrintCommand(1, printtest::sources(QStringLiteral("Big"), 20000));  // unanswered: No
  ASSERT_EQ(prompts().calls().size(), 1u);
  const platform::PromptCall asked = prompts().calls().front();
  EXPECT_EQ(asked.kind, platform::PromptCall::Kind::Ask);
  EXPECT_EQ(asked.defaultAnswer, platform::Answer::No);
  EXPECT_EQ(asked.icon, platform::Icon::Question);
  EXPECT_EQ(asked.title, core::tr(7));
  EXPECT_TRUE(asked.text.startsWith(QStringLiteral("The list takes "))) << asked.text.toStdString();
  // Split at blanks and counted from 0, "The list takes 120 pages" has the number at index 3. A
  // text without a number there gives 0 and fails the next check.
  const int pages = asked.text.section(QLatin1Char(' '), 3, 3).toInt();
  EXPECT_GT(pages, exporting::kPagesWithoutQuestion);
  EXPECT_FALSE(QFileInfo::exists(pdf));

  // The recorded question is dropped and Yes is queued before the same print runs again, this time
  // to its end.
  prompts().clear();
  prompts().queueAnswer(platform::Answer::Yes);
  exporting::runPrintCommand(1, printtest::sources(QStringLiteral("Big"), 20000));
  ASSERT_TRUE(QFileInfo::exists(pdf));
  EXPECT_EQ(printtest::pageCount(pdf), pages) << "the count asked is the count printed";

  // A list of fewer pages is not asked about.
  prompts().clear();
  exporting::runPrintCommand(1, printtest::sources(QStringLiteral("Small"), 300));
  ASSERT_EQ(prompts().calls().size(), 1u);
  // The one call is the message at the end, not a question, so a short list is printed straight
  // away.
  EXPECT_EQ(prompts().calls().front().kind, platform::PromptCall::Kind::Inform);
}

TEST_F(CancelledJobs, AStoppedKmlLeavesTheEarlierFile) {
  const kmltest::Loaded l = kmltest::load(testing_env::generatedLogBytes(20000));
  exporting::KmlSettings points;
  points.steps[0] = 1;
  // The track settings start as a copy of the points settings and differ in the two fields set
  // below, so both ways of writing the file are stopped once.
  exporting::KmlSettings track = points;
  track.markPoints = 0;
  track.trackLines = 1;
  for (const exporting::KmlSettings& s : {points, track}) {
    plantEarlier(exporting::kmlPath(QStringLiteral("Stopped")));
    const QStringList before = filesBeside(exporting::kmlPath(QStringLiteral("Stopped")));
    // The callback allows the first two reports and refuses the third. Exactly 3 at the end proves
    // that the writer stops at the first refusal and does not ask again.
    int reports = 0;
    const exporting::KmlFileResult r =
        exporting::writeKmlFile(QStringLiteral("Stopped"), l.result.store, l.table, {0, l.result.rowCount - 1}, s,
                                [&](int) { return ++reports < 3; });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.written.cancelled);
    // A stop is told apart from a failure: the result is not ok, yet it carries no error text, so
    // a caller has nothing to show.
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(readBytes(r.path), QByteArrayLiteral("earlier"));
    EXPECT_EQ(filesBeside(r.path), before);
  }
}

TEST_F(CancelledJobs, AStoppedSpreadsheetExportOpensNothingAndTellsNothing) {
  const kmltest::Loaded l = kmltest::load(testing_env::generatedLogBytes(5000));
  exporting::SheetSource source{QStringLiteral("Sheet"), l.result.store, l.table, std::nullopt};
  // The export asks before it starts. Without this Yes it might end at the question, and the stop
  // at the second report would never be reached.
  prompts().queueAnswer(platform::Answer::Yes);
  progress().cancelAtReport = 2;
  exporting::exportSpreadsheet(source, nullptr);
  EXPECT_TRUE(progress().cancelled);
  EXPECT_TRUE(shell().opened.isEmpty());
  EXPECT_EQ(prompts().calls().size(), 1u) << "only the question";
  EXPECT_EQ(progress().openJobs, 0);
}

TEST_F(CancelledJobs, AStoppedFilteredSaveOrNoteLeavesTheFilesAsTheyWere) {
  const QByteArray log = testing_env::generatedLogBytes(3000);
  const QString source = testing_env::writeLog(QStringLiteral("whole"), log);
  const QString target = core::logFilePath(QStringLiteral("part"));
  plantEarlier(target);
  // The source and the target lie in the same folder, so this one list holds both names and also
  // serves for the notes below.
  const QStringList before = filesBeside(target);
  bool cancelled = false;
  QString reason;
  // The callback refuses at the first report. The planted target must survive, so the new rows may
  // not replace it before the save is complete.
  EXPECT_FALSE(files::writeRowRange(
      source, false, target, 10, 2000, &reason, [](int) { return false; }, &cancelled));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(readBytes(target), QByteArrayLiteral("earlier"));
  EXPECT_EQ(filesBeside(target), before);

  // One note is near the start and one far into the 3000 rows. Both go into the same source, and
  // the byte comparison at the end of the first pass shows that the second starts from an
  // unchanged file.
  for (const files::NotePlace place : {files::NotePlace{5, -1, 18}, files::NotePlace{2500, -1, 18}}) {
    const files::NoteWrite w =
        files::writeNote(source, false, place, QStringLiteral("stop"), [](int) { return false; });
    EXPECT_FALSE(w.ok);
    EXPECT_TRUE(w.cancelled);
    EXPECT_EQ(readBytes(source), log);
    EXPECT_EQ(filesBeside(source), before);
  }
}

}  // namespace
