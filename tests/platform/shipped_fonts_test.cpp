// Fonts shipped in a folder beside the program: the good ones are taken, a damaged one is passed over.
#include "platform/shipped_fonts.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(ShippedFonts, TheFolderFontsAreTakenADamagedOneSkippedAndSansSerifIsDejaVu) {
  const QDir folder(testing_env::outsideFolder());
  // A folder that does not exist counts as one without fonts.
  EXPECT_EQ(platform::addShippedFonts(folder.filePath(QStringLiteral("missing"))), 0);

  const QString mono = QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf");
  const QString sans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  if (!QFile::exists(mono) || !QFile::exists(sans)) GTEST_SKIP() << "fonts-liberation and fonts-dejavu-core are needed";
  ASSERT_TRUE(QFile::copy(mono, folder.filePath(QStringLiteral("LiberationMono-Regular.ttf"))));
  // The bytes begin with a NUL, so their length has to come from sizeof, less the terminating NUL;
  // as a C string they would be empty.
  static constexpr char kDamaged[] = "\0\1\0\0 not a font";
  testing_env::writeBytes(folder.filePath(QStringLiteral("Damaged.ttf")), QByteArray(kDamaged, sizeof kDamaged - 1));
  testing_env::writeBytes(folder.filePath(QStringLiteral("LICENSE-Liberation.txt")), "licence text");
  EXPECT_EQ(platform::addShippedFonts(folder.path()), 1);
  const auto sansSerifIsDejaVu = [] {
    const QStringList substitutes = QFont::substitutes(QStringLiteral("Sans Serif"));
    return substitutes.contains(QStringLiteral("DejaVu Sans"), Qt::CaseInsensitive);
  };
  // This has to be checked before DejaVu Sans is copied in below, while only the mono font has
  // been taken.
  EXPECT_FALSE(sansSerifIsDejaVu()) << "no DejaVu Sans was shipped";

  ASSERT_TRUE(QFile::copy(sans, folder.filePath(QStringLiteral("DejaVuSans.ttf"))));
  // The folder is read anew and the mono font counts again, so the answer is the number of usable
  // fonts in the folder, not of new ones.
  EXPECT_EQ(platform::addShippedFonts(folder.path()), 2);
  EXPECT_TRUE(sansSerifIsDejaVu());
}

}  // namespace
