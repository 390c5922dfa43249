// Safe writes: a file of no bytes is never committed over another one.
#include "files/safe_file_ops.h"
#include "support/test_env.h"

#include <QDir>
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

}  // namespace
