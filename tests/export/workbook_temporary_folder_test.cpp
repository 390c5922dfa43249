// The workbook is written in the user's temporary folder, whatever letters its name and the log's hold.
#include "platform/xlsx_check.h"
#include "platform/xlsx_spreadsheet.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

namespace {

// Sets a variable of this process to a path of any letters (Windows keeps them as wide text).
void setPathVariable(const char* name, const QString& path) {
#ifdef Q_OS_WIN
  _wputenv_s(QString::fromLatin1(name).toStdWString().c_str(), QDir::toNativeSeparators(path).toStdWString().c_str());
#else
  qputenv(name, QFile::encodeName(path));
#endif
}

// The system's temporary folder named `path` for as long as the object lives.
class TemporaryFolderAt {
 public:
  explicit TemporaryFolderAt(const QString& path) : m_kept(QDir::tempPath()) { point(path); }
  ~TemporaryFolderAt() { point(m_kept); }

 private:
  static void point(const QString& path) {
    for (const char* name : {"TMP", "TEMP", "TMPDIR"}) setPathVariable(name, path);
  }
  QString m_kept;
};

TEST(WorkbookTemporaryFolder, AFolderAndALogNamedOutsideTheSystemCodePageStillGetTheWorkbook) {
  // "Ł" and "ő" are in no Western code page, "é" is in no Eastern one.
  const QString temporary = QDir(testing_env::outsideFolder()).filePath(QStringLiteral("Temp Łukasz José"));
  ASSERT_TRUE(QDir().mkpath(temporary));
  const TemporaryFolderAt pointed(temporary);
  ASSERT_EQ(QDir::cleanPath(QDir::tempPath()), QDir::cleanPath(temporary));

  for (const QString& document : {QStringLiteral("Vuelo sábado"), QStringLiteral("Vuelo Łódź Győr")}) {
    SCOPED_TRACE(document.toStdString());
    platform::XlsxSpreadsheet spreadsheet;
    QString error;
    const auto book = spreadsheet.newWorkbook(document, &error);
    ASSERT_TRUE(book) << error.toStdString();
    book->setText(1, 1, QStringLiteral("Hora"));
    book->setNumber(2, 1, 12.5);
    ASSERT_TRUE(book->save(&error)) << error.toStdString();

    const QFileInfo written(book->filePath());
    EXPECT_EQ(written.fileName(), document + QStringLiteral(".xlsx"));
    EXPECT_EQ(QDir::cleanPath(written.dir().absolutePath()).section(QLatin1Char('/'), 0, -2),
              QDir::cleanPath(QFileInfo(temporary).absoluteFilePath()));
    EXPECT_EQ(written.dir().entryList(QDir::Files | QDir::Hidden), QStringList{written.fileName()})
        << "no stand-in name or part stays beside it";
    QString cut;
    EXPECT_TRUE(platform::workbookPartsWhole(written.filePath(), &cut)) << cut.toStdString();
  }
}

}  // namespace
