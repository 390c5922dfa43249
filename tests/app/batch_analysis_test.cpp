// The statistics and logbook batch commands print what the analysis functions give the window.
#include "analysis/logbook.h"
#include "analysis/logbook_csv.h"
#include "analysis/stats_json.h"
#include "batch_fixture.h"
#include "core/app_paths.h"
#include "logdata/log_loader.h"

#include <QDir>

namespace {

// The output must equal statsJson() byte for byte on the same log loaded here. Each case pairs the
// option with the inclusive range it stands for; without one, that is 0 to rowCount - 1.
TEST(BatchAnalysis, StatsPrintTheJsonOfTheWholeLogOrItsRows) {
  const QString log = batchtest::outsideSample(QStringLiteral("Stats"));
  logdata::ColumnTable table;
  // Fills `table` and returns the store; statsJson() needs the two together.
  const logdata::LoadResult loaded = logdata::loadLog(log, table);
  ASSERT_TRUE(loaded.ok);
  struct Case {
    QStringList rows;
    int first, last;
  };
  for (const Case& c : {Case{{}, 0, loaded.rowCount - 1}, Case{{"--rows", "100-200"}, 100, 200}}) {
    const batchtest::Run run = batchtest::runViewer(QStringList{"--stats", log} + c.rows);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(run.out, analysis::statsJson(loaded.store, table, QStringLiteral("Stats"), c.first, c.last));
  }
  // A range past the last row and a path that does not exist: both leave the output empty and put
  // a single line on the error stream.
  for (const QStringList& bad :
       {QStringList{"--stats", log, "--rows", "5-999999"}, QStringList{"--stats", log + QStringLiteral("x")}}) {
    const batchtest::Run run = batchtest::runViewer(bad);
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
  }
}

TEST(BatchAnalysis, LogbookPrintsTheCsvOfTheDataFolderOrAFolderGiven) {
  testing_env::installSampleLog();
  const QString other = testing_env::outsideFolder() + QStringLiteral("/logs");
  ASSERT_TRUE(QDir().mkpath(other));
  batchtest::outsideSample(QStringLiteral("B"), other);
  batchtest::outsideSample(QStringLiteral("A"), other);
  const analysis::LogbookParams params;  // the defaults: nothing stored in this test's settings
  // The null string stands for the command without a folder, which must read the data folder.
  for (const QString& folder : {QString(), other}) {
    const batchtest::Run run =
        batchtest::runViewer(folder.isEmpty() ? QStringList{"--logbook"} : QStringList{"--logbook", folder});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    const QString read = folder.isEmpty() ? core::dataFolder() : folder;
    EXPECT_EQ(run.out, analysis::logbookCsvOfFolder(read, params, false).csv);
    // Both sides above come from the same function, so a changed column would go unnoticed there.
    // The header is therefore spelled out.
    EXPECT_TRUE(run.out.startsWith("log,run,start,duration_s,max_rpm,max_egt,fuel_used,min_ecubat\n"));
  }
  // A folder that does not exist is an error, not an empty logbook.
  const batchtest::Run missing = batchtest::runViewer({"--logbook", other + QStringLiteral("/none")});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err.count('\n'), 1);
}

}  // namespace
