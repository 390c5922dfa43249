// Batch runs that cannot be done: the status, the one line on stderr, and no file left behind.
#include "app/batch_fixture.h"
#include "app/batch_runner.h"
#include "core/settings.h"
#include "support/file_size_limit.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

using batchtest::fileBytes;
using batchtest::runViewer;

// One command line that must be refused, with the exit status and a piece of the message it gives.
// In the table below, status 2 goes with options that are repeated, unknown, incomplete or do not
// belong together, and status 1 with a log, a row range or an output that cannot be used.
struct Failure {
  const char* what;
  QStringList arguments;  // "{out}" and "{log}" stand for the output and the sample
  int code;
  const char* reason;  // in the line on stderr (English, the default language)
};

// Replaces nothing in the arguments: callers get the full path back, so the same call both makes
// the file and names it for the command line.
QString write(const QString& name, const QByteArray& bytes) {
  const QString path = testing_env::outsideFolder() + QLatin1Char('/') + name;
  testing_env::writeBytes(path, bytes);
  return path;
}

// Each case runs the viewer as its own process and compares the names in the outside folder before
// and after, so a leftover under any listed name shows up, not just the output asked for.
TEST(BatchFailures, StatusOneLineAndNothingWritten) {
  const QString log = batchtest::outsideSample(QStringLiteral("Flight"));
  const QString notALog = write(QStringLiteral("notes.txt"), "just some words\r\nand more\r\n");
  // The length is given because the bytes hold NULs: taken as a C string, the literal would end
  // after its fourth byte. The 11 bytes repeated 50 times make a file of 550 bytes.
  const QString binary =
      write(QStringLiteral("photo.jpg"), QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11).repeated(50));
  // A proper header with no row under it: the log itself is recognised, so the refusal is about
  // the rows, and even the range 0-0 has nothing to select.
  const QString headerOnly = write(QStringLiteral("empty.txt"), "Date,Time,RPM,Longitude,Latitude\r\n");
  const QString folder = testing_env::outsideFolder() + QStringLiteral("/a folder");
  QDir().mkpath(folder);
  const QString pipe = testing_env::outsideFolder() + QStringLiteral("/a pipe");
  // mkfifo fails when the name exists, so a pipe left by an earlier run is removed first.
  QFile::remove(pipe);
  // The path goes as one list element, without a shell, so the space in it needs no quoting.
  ASSERT_EQ(QProcess::execute(QStringLiteral("mkfifo"), {pipe}), 0);
  // Rows count from 0, both ends included. The sample is refused for 0-3000 here, while the batch
  // run tests use 2500-2999 on it, so its last row is 2999.
  const Failure cases[] = {
      {"missing log", {"--kml", "{out}", "/no/such/log.txt"}, 1, "no such file"},
      {"a folder as log", {"--gpx", "{out}", folder}, 1, "is not a regular file"},
      {"a pipe as log", {"--kml", "{out}", pipe}, 1, "is not a regular file"},
      {"a device as log", {"--stats", "/dev/zero"}, 1, "is not a regular file"},
      {"rows twice",
       {"--kml", "{out}", "{log}", "--rows", "1-2", "--rows", "3-4"},
       2,
       "--rows is given more than once"},
      {"size twice",
       {"--png", "{out}", "{log}", "--what", "map", "--size", "9x9", "--size", "8x8"},
       2,
       "more than once"},
      {"text without a header", {"--kml", "{out}", notALog}, 1, "not a log"},
      {"binary file", {"--xlsx", "{out}", binary}, 1, "not a log"},
      {"reversed rows", {"--kml", "{out}", "{log}", "--rows", "20-10"}, 1, "bad range 20-10"},
      {"rows past the end", {"--gpx", "{out}", "{log}", "--rows", "0-3000"}, 1, "bad range"},
      {"rows not numbers", {"--pdf", "{out}", "{log}", "--what", "map", "--rows", "a-b"}, 1, "bad range"},
      {"rows of a log without rows", {"--kml", "{out}", headerOnly, "--rows", "0-0"}, 1, "the log has no rows"},
      {"negative row", {"--png", "{out}", "{log}", "--what", "map", "--rows", "-5-10"}, 1, "bad range"},
      {"output in a missing folder", {"--kml", "/no/such/folder/out.kml", "{log}"}, 1, "/no/such/folder/out.kml"},
      {"output is a folder", {"--gpx", folder, "{log}"}, 1, "a folder"},
      {"workbook in a missing folder", {"--xlsx", "/no/such/folder/out.xlsx", "{log}"}, 1, "/no/such/folder/out.xlsx"},
      {"pdf in a missing folder", {"--pdf", "/no/such/folder/out.pdf", "{log}", "--what", "list"}, 1, "out.pdf"},
      {"png in a missing folder", {"--png", "/no/such/folder/out.png", "{log}", "--what", "graph"}, 1, "out.png"},
      {"output onto the log", {"--kml", "{log}", "{log}"}, 1, "the output is the log itself"},
      {"no log", {"--kml", "{out}"}, 2, "needs one LOG"},
      {"two logs", {"--kml", "{out}", "{log}", "{log}"}, 2, "needs one LOG"},
      {"two commands", {"--kml", "{out}", "--gpx", "{out}", "{log}"}, 2, "cannot be given together"},
      {"pdf without what", {"--pdf", "{out}", "{log}"}, 2, "--what map|graph|list|all"},
      {"png of the list", {"--png", "{out}", "{log}", "--what", "list"}, 2, "--what map|graph"},
      {"bad size", {"--png", "{out}", "{log}", "--what", "map", "--size", "big"}, 2, "WxH"},
      {"size for kml", {"--kml", "{out}", "{log}", "--size", "10x10"}, 2, "no --size"},
      {"rows alone", {"--rows", "1-2", "{log}"}, 2, "needs a batch command"},
      {"unknown option", {"--svg", "{out}", "{log}"}, 2, "Unknown option"},
  };
  // All cases share this one output name. A case that left the file behind would fail by its own
  // listing, because the listing is taken anew before each run.
  const QString out = testing_env::outsideFolder() + QStringLiteral("/out.file");
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList arguments;
    // Only a whole argument equal to a placeholder is replaced. For example, --kml {out} {log}
    // becomes --kml, the path of out.file and the path of Flight.txt; a placeholder inside a
    // longer argument would reach the viewer as it stands.
    for (const QString& a : c.arguments) arguments << (a == "{out}" ? out : a == "{log}" ? log : a);
    // Taken after the input files were made, so they count as present before the run. Only names
    // are compared, not contents; the next test looks at the contents of an existing output.
    const QStringList before = QDir(testing_env::outsideFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const batchtest::Run run = runViewer(arguments);
    EXPECT_EQ(run.code, c.code);
    EXPECT_TRUE(run.out.isEmpty());
    // One newline means one finished line: silence would count 0 and a second message 2.
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
    EXPECT_EQ(QDir(testing_env::outsideFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
  }
}

// The same output path goes through two failing runs and then a good one, so the older bytes must
// outlast both failures and yet not hinder the last run.
TEST(BatchFailures, AnExistingOutputIsReplacedOnlyOnSuccess) {
  const QString log = batchtest::outsideSample(QStringLiteral("Flight"));
  const QString out = write(QStringLiteral("keep.kml"), "older file");
  // One run fails on its reversed row range although the log is there, the other because the log
  // is missing. Neither may touch the output already in place.
  for (const QStringList& failing : {QStringList{"--kml", out, log, "--rows", "5-1"},
                                     QStringList{"--kml", out, testing_env::outsideFolder() + "/missing.txt"}}) {
    EXPECT_EQ(runViewer(failing).code, 1);
    EXPECT_EQ(fileBytes(out), QByteArray("older file"));
  }
  EXPECT_EQ(runViewer({"--kml", out, log}).code, 0);
  // The document must begin the file: new text appended to the older one would still start with
  // "older file".
  EXPECT_TRUE(fileBytes(out).startsWith("<?xml"));
}

TEST(BatchFailures, LogIsReadInPlaceAndTheSettingsStayAsTheyWere) {
  // The map unticked in the stored views: a map picture ticks it for the run, not for the window.
  core::writeSetting(QStringLiteral("View_0"), QStringLiteral("0"));
  core::writeSetting(QStringLiteral("Language"), QStringLiteral("4"));
  // The snapshot comes after the two writes above, so the later comparison covers them too.
  // Comparing raw bytes also catches a rewrite that only changes the order or layout of the
  // settings.
  const QByteArray settings = fileBytes(QString::fromLocal8Bit(qgetenv("AVELOR_SETTINGS")));
  const QString log = batchtest::outsideSample(QStringLiteral("Flight"));
  // The path ends in a dot, and each command adds its own ending: flight.gpx, flight.pdf,
  // flight.png.
  const QString out = testing_env::outsideFolder() + QStringLiteral("/flight.");
  // These are fatal checks, because a run that failed early would leave the settings and the Data
  // folder untouched and the checks below would pass for nothing.
  ASSERT_EQ(runViewer({"--gpx", out + "gpx", log}).code, 0);
  ASSERT_EQ(runViewer({"--pdf", out + "pdf", log, "--what", "all"}).code, 0);
  ASSERT_EQ(runViewer({"--png", out + "png", log, "--what", "map"}).code, 0);
  // The log lies in the outside folder and nothing here puts a file in the Data folder, so a file
  // found there would be one that a run made, such as a copy of the log.
  EXPECT_TRUE(QDir(testing_env::dataFolder()).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(fileBytes(QString::fromLocal8Bit(qgetenv("AVELOR_SETTINGS"))), settings);
}

TEST(BatchFailures, AFileOfTheLogsNameInTheDataFolderIsNotRead) {
  // Only the file given is read: one of its name in the Data folder, no log at all, is let be.
  const QString twin = testing_env::dataFolder() + QStringLiteral("/Twin.txt");
  {
    // The file object lives in this block only, so the text is flushed and the file closed before
    // the viewer starts.
    QFile f(twin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just some words\r\nand more\r\n");
  }
  const QString out = testing_env::outsideFolder() + QStringLiteral("/twin.kml");
  // The real log has the same file name, Twin.txt, in the other folder. If the viewer looked it up
  // by name in the Data folder it would meet plain words and fail.
  const batchtest::Run run = runViewer({"--kml", out, batchtest::outsideSample(QStringLiteral("Twin"))});
  // Taken away straight after the run, as the test above expects a Data folder without files.
  QFile::remove(twin);
  EXPECT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
  EXPECT_TRUE(fileBytes(out).startsWith("<?xml"));
}

// A limit on the size of files stands in for the full disk: writing fails partway, after the
// output has been started, which a missing folder cannot show.
TEST(BatchFailures, AFullDiskGivesOneLineAndNoFile) {
  const QString log = batchtest::outsideSample(QStringLiteral("Flight"));
  const QString out = testing_env::outsideFolder() + QStringLiteral("/full.");
  // The output path must stay the second element of each command, since the last check looks for
  // the file at command[1].
  const QStringList commands[] = {{"--png", out + "png", log, "--what", "map"},
                                  {"--xlsx", out + "xlsx", log},  // its temporary files hit the limit first
                                  {"--kml", out + "kml", log}};
  for (const QStringList& command : commands) {
    SCOPED_TRACE(command.front().toStdString());
    // Declared outside the block so that the result outlives the limit, which is held only around
    // the run.
    batchtest::Run run;
    {
      testing_env::FileSizeLimit limit(8192);  // the viewer inherits it
      // Skipping returns from the whole test, not just from this command.
      if (!limit.active()) GTEST_SKIP() << "no file size limit on this system";
      run = runViewer(command);
    }
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    // Counting lines does not tell who wrote the one line. These pieces of text belong to library
    // messages, which must not take the place of the viewer's own.
    for (const char* library : {"libpng", "[ERROR]", "[WARNING]", "canceled by application"})
      EXPECT_FALSE(run.err.contains(library)) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(command[1]));
  }
}

// Uses BatchLog inside the test process instead of the viewer, because the callback given to open
// is the way to change the file at a moment when reading has begun.
TEST(BatchFailures, ALogChangedOrCutWhileItIsReadIsRefused) {
  QByteArray bytes = "Date,RPM\r\n";
  // The rows carry numbers of one to three digits, 2890 digits for each 1000 rows, so the file has
  // 344510 bytes with its header: enough for the callback to come while there is more to read.
  for (int k = 0; k < 50000; ++k) bytes += "d," + QByteArray::number(k % 1000) + "\r\n";
  // The first replacement cuts the file to a third. The second works on a copy and swaps one
  // letter for another, so the size stays the same and a check of the size alone would miss it.
  // The header has no "d," and is not altered.
  for (const QByteArray& then : {bytes.left(bytes.size() / 3), QByteArray(bytes).replace("d,", "e,")}) {
    const QString path = testing_env::outsideFolder() + QStringLiteral("/changing.txt");
    testing_env::writeBytes(path, bytes);
    bool changed = false;
    app::BatchLog log;
    QString error;
    // The callback returns true each time, so the refusal cannot come from a false answer.
    EXPECT_FALSE(log.open(path, &error, [&](int) {
      // The file is changed on the first call only; later calls let the reading go on.
      if (!changed) {
        testing_env::writeBytes(path, then);
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        // The time is set a minute ahead so that it differs from the first writing even where the
        // file system keeps coarse times. Without this, both writings could fall into the same
        // tick.
        file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
        changed = true;
      }
      return true;
    }));
    // Shows that the callback was reached: an open that failed before reading would return false
    // as well.
    ASSERT_TRUE(changed);
    EXPECT_TRUE(error.contains(QStringLiteral("changing.txt: the file changed while it was read")))
        << error.toStdString();
  }
}

TEST(BatchFailures, TheLoadsWarningsFollowTheResult) {
  QByteArray bytes = "Date,Time,RPM,Longitude,Latitude\r\n";
  for (int k = 0; k < 20; ++k) bytes += "01/06/19,10:00:" + QByteArray::number(10 + k) + ",1000,2.1,41.3\r\n";
  bytes += QByteArray("01/06/19,10:00:40,1000,2.1,41.3,9,9\r\n");  // line 22: two fields too many
  // The literal is split after \0 because the digits that follow would otherwise be read as part
  // of the octal escape. The length 34 is 20 bytes before the NUL, the NUL itself and 13 after it,
  // line end included.
  bytes += QByteArray(
      "01/06/19,10:00:41,10\0"
      "00,2.1,41.3\r\n",
      34);  // line 23: a NUL byte
  const QString log = testing_env::outsideFolder() + QStringLiteral("/noisy.txt");
  testing_env::writeBytes(log, bytes);
  const QString out = testing_env::outsideFolder() + QStringLiteral("/noisy.kml");
  // Both an export and a command that prints must succeed in spite of the faulty rows, and give
  // the same two warnings.
  for (const QStringList& command : {QStringList{"--kml", out, log}, QStringList{"--stats", log}}) {
    SCOPED_TRACE(command.front().toStdString());
    const batchtest::Run run = runViewer(command);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // Trimming drops the last line end, which would otherwise add an empty third piece.
    const QList<QByteArray> lines = run.err.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << run.err.toStdString();
    EXPECT_TRUE(lines[0].contains("noisy.txt: Line 22: more fields than the header names")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("noisy.txt: Line 23: holds a NUL byte")) << lines[1].toStdString();
  }
  // Written by the first of the two commands; the statistics run names no output.
  EXPECT_TRUE(fileBytes(out).startsWith("<?xml"));
}

// The screen variables are taken out of the environment and no platform is put in their place, so
// the viewer must find a way to draw maps and pages by itself.
TEST(BatchFailures, BatchRunsNeedNoDisplay) {
  using batchtest::Display;
  const batchtest::Run help = runViewer({"--help"}, Display::None);
  EXPECT_EQ(help.code, 0);
  for (const char* option : {"--kml", "--xlsx", "--pdf", "--png", "--gpx", "--rows", "--what", "--size"})
    EXPECT_TRUE(help.out.contains(option)) << option;
  const batchtest::Run version = runViewer({"--version"}, Display::None);
  EXPECT_EQ(version.code, 0);
  EXPECT_TRUE(version.out.contains("1.2.0")) << version.out.toStdString();
  const QString out = testing_env::outsideFolder() + QStringLiteral("/map.png");
  const batchtest::Run png =
      runViewer({"--png", out, batchtest::outsideSample(QStringLiteral("Flight")), "--what", "map"}, Display::None);
  EXPECT_EQ(png.code, 0) << png.err.toStdString();
  EXPECT_TRUE(png.err.isEmpty()) << png.err.toStdString();
  const batchtest::Run pdf = runViewer(
      {"--pdf", out + ".pdf", batchtest::outsideSample(QStringLiteral("Flight")), "--what", "all"}, Display::None);
  EXPECT_EQ(pdf.code, 0) << pdf.err.toStdString();
  EXPECT_TRUE(pdf.err.isEmpty()) << pdf.err.toStdString();
  // A wrong option must still end with its own status here, not with a failure to reach a screen.
  EXPECT_EQ(runViewer({"--bogus"}, Display::None).code, 2);
}

TEST(BatchFailures, ExportsStatisticsAndLogbookNeedNoGui) {
  // With a platform that does not exist, any GUI object would end the run: these make none.
  using batchtest::Display;
  // The logbook command is given no log on its command line, so a sample is installed for it
  // beforehand.
  testing_env::installSampleLog();
  const QString log = batchtest::outsideSample(QStringLiteral("Flight"));
  const QString out = testing_env::outsideFolder() + QStringLiteral("/flight.");
  // The number of elements carries meaning below: exactly the exports to a file have three. A new
  // command in this list must fit that rule or the check of the standard output must change.
  const QStringList commands[] = {{"--kml", out + "kml", log},
                                  {"--gpx", out + "gpx", log},
                                  {"--xlsx", out + "xlsx", log},
                                  {"--stats", log, "--rows", "5-50"},
                                  {"--logbook"},
                                  {"--help"}};
  for (const QStringList& command : commands) {
    SCOPED_TRACE(command.front().toStdString());
    const batchtest::Run run = runViewer(command, Display::NoPlatform);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    // Exports have three elements and must print nothing; the statistics with four, and the
    // logbook and the help with one, must print something.
    EXPECT_EQ(run.out.isEmpty(), command.size() == 3) << run.out.left(200).toStdString();
  }
  // The same document as a run with the tests' platform writes.
  const QByteArray withoutGui = fileBytes(out + "kml");
  // This run writes over the same path, which is why the bytes of the earlier document were read
  // first.
  ASSERT_EQ(runViewer({"--kml", out + "kml", log}).code, 0);
  EXPECT_TRUE(fileBytes(out + "kml") == withoutGui);
}

}  // namespace
