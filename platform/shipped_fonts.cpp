/*
 * Registers the font files of one folder with Qt and, when DejaVu Sans is among them, makes it the
 * substitute for "Sans Serif".
 */
#include "platform/shipped_fonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace platform {

int addShippedFonts(const QString& folder) {
  const QDir dir(folder);
  int added = 0;
  bool sans = false;
  const QStringList kinds{QStringLiteral("*.ttf"), QStringLiteral("*.otf")};
  for (const QString& name : dir.entryList(kinds, QDir::Files, QDir::Name)) {
    const int id = QFontDatabase::addApplicationFont(dir.filePath(name));
    // A file Qt cannot load gets a negative id; it is skipped and left out of the count.
    if (id < 0) continue;
    ++added;
    sans = sans || QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("DejaVu Sans"));
  }
  // A substitute is only tried where the family itself is missing.
  if (sans) QFont::insertSubstitution(QStringLiteral("Sans Serif"), QStringLiteral("DejaVu Sans"));
  return added;
}

}  // namespace platform
