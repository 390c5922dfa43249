// Safe writes: a file of no bytes is never committed over another one; a rename ends under one name.
#include "files/safe_file_ops.h"
#include "support/test_env.h"

#include <QDir>
#include <QStringList>
#include <QSaveFile>
#include <gtest/gtest.h>

namespace {

TEST(SafeFileOps, NothingWrittenIsRefusedAndTheEarlierFileStays) {
  const QString target = QDir(testing_env::outsideFolder()).filePath(QStringLiteral("earlier.kml"));
  const QByteArray earlier = "a complete earlier file";
  testing_env::writeBytes(target, earlier);

  QSaveFile file(target);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  QString reason;
  EXPECT_FALSE(files::commitWhole(file, true, 0, &reason));
  EXPECT_EQ(reason, "nothing was written");
  EXPECT_EQ(testing_env::readBytes(target), earlier);

  const QString empty = QDir(testing_env::outsideFolder()).filePath(QStringLiteral("empty.txt"));
  testing_env::writeBytes(empty, {});
  reason.clear();
  EXPECT_FALSE(files::copyReplacing(empty, target, &reason));
  EXPECT_EQ(reason, "nothing was written");
  EXPECT_EQ(testing_env::readBytes(target), earlier);
  EXPECT_EQ(QDir(testing_env::outsideFolder()).entryList(QDir::Files).size(), 2);

  QSaveFile written(target);
  ASSERT_TRUE(written.open(QIODevice::WriteOnly));
  written.write("new");
  EXPECT_TRUE(files::commitWhole(written, true, 0, &reason));
  EXPECT_EQ(testing_env::readBytes(target), "new");
}

// Every file of the folder, hidden ones too (a temporary name left behind shows here).
QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(SafeFileOps, ALetterCaseRenameEndsUnderTheNewNameOrKeepsTheOld) {
  const QDir folder(testing_env::outsideFolder());
  const QByteArray log = "Hora;Altura\r\n10:00:00;12\r\n";
  testing_env::writeBytes(folder.filePath(QStringLiteral("vuelo.txt")), log);
  QString reason;

  // Where letter case is ignored the file is its own target: the rename still shows the new case.
  ASSERT_TRUE(files::moveFile(folder.filePath(QStringLiteral("vuelo.txt")),
                              folder.filePath(QStringLiteral("Vuelo.txt")), true, &reason))
      << reason.toStdString();
  EXPECT_EQ(filesIn(folder.path()), QStringList{"Vuelo.txt"});

  ASSERT_TRUE(files::renameThroughTemporary(folder.filePath(QStringLiteral("Vuelo.txt")),
                                            folder.filePath(QStringLiteral("VUELO.txt")), &reason))
      << reason.toStdString();
  EXPECT_EQ(filesIn(folder.path()), QStringList{"VUELO.txt"});
  EXPECT_EQ(testing_env::readBytes(folder.filePath(QStringLiteral("VUELO.txt"))), log);

  // The second step fails (no such folder): the log is back under its old name, no temporary stays.
  EXPECT_FALSE(files::renameThroughTemporary(folder.filePath(QStringLiteral("VUELO.txt")),
                                             folder.filePath(QStringLiteral("missing/vuelo.txt")), &reason));
  EXPECT_FALSE(reason.isEmpty());
  EXPECT_EQ(filesIn(folder.path()), QStringList{"VUELO.txt"});
  EXPECT_EQ(testing_env::readBytes(folder.filePath(QStringLiteral("VUELO.txt"))), log);
}

}  // namespace
