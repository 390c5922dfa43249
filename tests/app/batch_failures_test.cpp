// Batch runs that cannot be done: the status, the one line on stderr, and no file left behind.
#include "app/batch_fixture.h"
#include "core/settings.h"

#include <QDir>
#include <QFileInfo>

namespace {

using batchtest::fileBytes;
using batchtest::runViewer;

struct Failure {
  const char* what;
  QStringList arguments;  // "{out}" and "{log}" stand for the output and the sample
  int code;
  const char* reason;  // in the line on stderr (English, the default language)
};

QString write(const QString& name, const QByteArray& bytes) {
  const QString path = testing_env::outsideFolder() + QLatin1Char('/') + name;
  testing_env::writeBytes(path, bytes);
  return path;
}

TEST(BatchFailures, StatusOneLineAndNothingWritten) {
  const QString log = batchtest::outsideSample(QStringLiteral("Flight"));
  const QString notALog = write(QStringLiteral("notes.txt"), "just some words\r\nand more\r\n");
  const QString binary = write(QStringLiteral("photo.jpg"), QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11).repeated(50));
  const QString headerOnly = write(QStringLiteral("empty.txt"), "Date,Time,RPM,Longitude,Latitude\r\n");
  const QString folder = testing_env::outsideFolder() + QStringLiteral("/a folder");
  QDir().mkpath(folder);
  const Failure cases[] = {
      {"missing log", {"--kml", "{out}", "/no/such/log.txt"}, 1, "no such file"},
      {"a folder as log", {"--gpx", "{out}", folder}, 1, "is not a regular file"},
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
  const QString out = testing_env::outsideFolder() + QStringLiteral("/out.file");
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList arguments;
    for (const QString& a : c.arguments) arguments << (a == "{out}" ? out : a == "{log}" ? log : a);
    const QStringList before = QDir(testing_env::outsideFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const batchtest::Run run = runViewer(arguments);
    EXPECT_EQ(run.code, c.code);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
    EXPECT_EQ(QDir(testing_env::outsideFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
  }
}

TEST(BatchFailures, AnExistingOutputIsReplacedOnlyOnSuccess) {
  const QString log = batchtest::outsideSample(QStringLiteral("Flight"));
  const QString out = write(QStringLiteral("keep.kml"), "older file");
  for (const QStringList& failing : {QStringList{"--kml", out, log, "--rows", "5-1"},
                                     QStringList{"--kml", out, testing_env::outsideFolder() + "/missing.txt"}}) {
    EXPECT_EQ(runViewer(failing).code, 1);
    EXPECT_EQ(fileBytes(out), QByteArray("older file"));
  }
  EXPECT_EQ(runViewer({"--kml", out, log}).code, 0);
  EXPECT_TRUE(fileBytes(out).startsWith("<?xml"));
}

TEST(BatchFailures, LogIsReadInPlaceAndTheSettingsStayAsTheyWere) {
  // The map unticked in the stored views: a map picture ticks it for the run, not for the window.
  core::writeSetting(QStringLiteral("View_0"), QStringLiteral("0"));
  core::writeSetting(QStringLiteral("Language"), QStringLiteral("4"));
  const QByteArray settings = fileBytes(QString::fromLocal8Bit(qgetenv("AVELOR_SETTINGS")));
  const QString log = batchtest::outsideSample(QStringLiteral("Flight"));
  const QString out = testing_env::outsideFolder() + QStringLiteral("/flight.");
  ASSERT_EQ(runViewer({"--gpx", out + "gpx", log}).code, 0);
  ASSERT_EQ(runViewer({"--pdf", out + "pdf", log, "--what", "all"}).code, 0);
  ASSERT_EQ(runViewer({"--png", out + "png", log, "--what", "map"}).code, 0);
  EXPECT_TRUE(QDir(testing_env::dataFolder()).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(fileBytes(QString::fromLocal8Bit(qgetenv("AVELOR_SETTINGS"))), settings);
}

TEST(BatchFailures, AFileOfTheLogsNameInTheDataFolderIsNotRead) {
  // Only the file given is read: one of its name in the Data folder, no log at all, is let be.
  const QString twin = testing_env::dataFolder() + QStringLiteral("/Twin.txt");
  {
    QFile f(twin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just some words\r\nand more\r\n");
  }
  const QString out = testing_env::outsideFolder() + QStringLiteral("/twin.kml");
  const batchtest::Run run = runViewer({"--kml", out, batchtest::outsideSample(QStringLiteral("Twin"))});
  QFile::remove(twin);
  EXPECT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
  EXPECT_TRUE(fileBytes(out).startsWith("<?xml"));
}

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
  const batchtest::Run png = runViewer(
      {"--png", out, batchtest::outsideSample(QStringLiteral("Flight")), "--what", "map"}, Display::None);
  EXPECT_EQ(png.code, 0) << png.err.toStdString();
  EXPECT_TRUE(png.err.isEmpty()) << png.err.toStdString();
  EXPECT_EQ(runViewer({"--bogus"}, Display::None).code, 2);
}

}  // namespace
