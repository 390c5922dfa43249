// Tests of the four-language text catalog: exact texts, range limits and the current-language lookup.
#include "core/catalog.h"
#include "core/options.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// Holds one expected entry. The wording is kept as UTF-8 bytes, so it has to be decoded with
// QString::fromUtf8 before it is compared; read as Latin-1, each accented letter would turn into
// two characters.
struct Sample {
  int n;
  int language;
  const char* expected;  // UTF-8
};

// Entries whose wording, accents, apostrophes, case or trailing blanks are easy to get wrong.
constexpr Sample kSamples[] = {
    {1, core::Spanish, "Ficheros"},
    {1, core::Catalan, "Fitxers"},
    {1, core::English, "File"},
    {1, core::French, "Fichiers"},
    {5, core::Spanish, "Renombrar log"},
    {5, core::Catalan, "Canviar nom"},
    {5, core::English, "Rename log"},
    {5, core::French, "Changer nom"},
    {12, core::Spanish, "Grafico"},
    {12, core::Catalan, "Grafic"},
    {12, core::English, "Graphic"},
    {12, core::French, "Graphique "},
    {21, core::French, "Graphique"},
    {14, core::French, "Fenêtre"},
    {15, core::French, "Standart graphique"},
    {17, core::French, "Paramètres"},
    {30, core::Spanish, "Pasos"},
    {30, core::Catalan, "Step"},
    {30, core::English, "STEP"},
    {30, core::French, "STEP"},
    {39, core::French, "Écrire un commentaire"},
    {41, core::Spanish, "¿Esta seguro de borrar este log?"},
    {41, core::Catalan, "Esta segur d'esborrar el log?"},
    {41, core::English, "Are you sure to delete?"},
    {41, core::French, "Êtes-vous sûr de vouloir supprimer ce log?"},
    {45, core::Catalan, "El vol sobre-escriure?"},
    {49, core::Spanish, "Crear nuevo log"},
    {49, core::English, "Create new log"},
    {49, core::French, "créer un nouveau log"},
    {52, core::Catalan, "Linies d'alçada"},
    {52, core::French, "Lignes d' hauteur"},
    {54, core::French, "Couleurs des donées"},
    {60, core::French, "Jusqu'a 10 - 1/"},
    {66, core::Catalan, "TOT"},
    {68, core::Spanish, "Generando Excel "},
    {68, core::Catalan, "Generant Excel "},
    {68, core::English, "Generating Excel "},
    {68, core::French, "Générant Excel "},
    {72, core::Spanish, "Tamaño"},
    {72, core::Catalan, "Tamany"},
    {72, core::English, "Size"},
    {72, core::French, "Taille"},
};

// The range and completeness tests below loop over this list, so a language that is missing here
// would go unchecked in them without any test failing.
constexpr int kLanguages[] = {core::Spanish, core::Catalan, core::English, core::French};

TEST(Catalog, TextsAreExactInEveryLanguage) {
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(testing::Message() << "text " << s.n << " language " << s.language);
    // The comparison covers the whole text, trailing blanks included. In French, text 12 is
    // "Graphique " with a blank and text 21 is "Graphique" without one, so trimming either side
    // would hide a mix-up of the two.
    EXPECT_EQ(core::catalogText(s.n, s.language), QString::fromUtf8(s.expected));
  }
}

TEST(Catalog, NumbersOutsideTheTableAreEmpty) {
  // 0 and 73 are the direct neighbours of the range 1 to 72 and catch an index that is off by one.
  // The negative and the large number must give an empty text as well, not read past the table.
  for (int n : {0, 73, 80, -1, 1000}) {
    for (int language : kLanguages) {
      SCOPED_TRACE(testing::Message() << "text " << n << " language " << language);
      EXPECT_TRUE(core::catalogText(n, language).isEmpty());
    }
  }
}

TEST(Catalog, LanguagesOutsideOneToFourAreEmpty) {
  // 0 and 5 lie just outside the four languages. The text numbers in the inner loop all exist, so
  // an empty result can come only from the language.
  for (int language : {0, 5, 9, -1}) {
    for (int n : {1, 30, 41, 72}) {
      SCOPED_TRACE(testing::Message() << "text " << n << " language " << language);
      EXPECT_TRUE(core::catalogText(n, language).isEmpty());
    }
  }
}

// Every entry is filled and decodes cleanly; only 12 (French) and 68 carry a trailing blank, none a leading one.
TEST(Catalog, EveryTextIsPresentAndCleanlyEncoded) {
  for (int n = 1; n <= core::kCatalogLastText; ++n) {
    for (int language : kLanguages) {
      SCOPED_TRACE(testing::Message() << "text " << n << " language " << language);
      const QString text = core::catalogText(n, language);
      // This has to be an ASSERT: front() and back() below may not be called on an empty string,
      // and a failed EXPECT would carry on to them.
      ASSERT_FALSE(text.isEmpty());
      // A UTF-8 decoder puts U+FFFD in place of bytes it cannot decode, so finding that character
      // means the entry's source bytes are damaged.
      EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
      EXPECT_FALSE(text.front().isSpace());
      const bool trailingBlank = n == 68 || (n == 12 && language == core::French);
      // Comparing two booleans checks both directions: a blank missing from text 68 fails, and so
      // does a stray blank at the end of any other entry.
      EXPECT_EQ(text.back() == u' ', trailingBlank);
    }
  }
}

TEST(Catalog, LanguageNamesForTheSettingsList) {
  EXPECT_EQ(core::languageName(core::Spanish), QStringLiteral("Castellano"));
  EXPECT_EQ(core::languageName(core::Catalan), QString::fromUtf8("Català"));
  EXPECT_EQ(core::languageName(core::English), QStringLiteral("English"));
  EXPECT_EQ(core::languageName(core::French), QString::fromUtf8("Français"));
  // Languages outside the four give an empty name, the same rule that catalogText follows.
  for (int language : {0, 5, 9, -1}) EXPECT_TRUE(core::languageName(language).isEmpty());
}

// tr() reads the language from the option record each time, so a changed language applies at once.
class CatalogCurrentLanguage : public testing::Test {
 protected:
  // core::options() is one record shared by the whole process. Each test overwrites its language,
  // so the value is saved here and put back in TearDown, which also runs after a failed assertion;
  // otherwise later tests would start in the wrong language.
  void SetUp() override { m_saved = core::options().language; }
  void TearDown() override { core::options().language = m_saved; }

 private:
  std::int16_t m_saved = 0;
};

TEST_F(CatalogCurrentLanguage, TrFollowsOptionsLanguage) {
  // Only the record is changed, with no reload or notification, and the next tr() call must
  // already use the new value. A lookup that cached its language would fail at the second switch.
  core::options().language = core::Catalan;
  EXPECT_EQ(core::tr(41), QStringLiteral("Esta segur d'esborrar el log?"));
  EXPECT_EQ(core::tr(5), QStringLiteral("Canviar nom"));

  core::options().language = core::French;
  EXPECT_EQ(core::tr(49), QString::fromUtf8("créer un nouveau log"));

  core::options().language = core::Spanish;
  EXPECT_EQ(core::tr(5), QStringLiteral("Renombrar log"));

  core::options().language = core::English;
  EXPECT_EQ(core::tr(1), QStringLiteral("File"));
  // With a valid language, a number past the table still gives an empty text through tr().
  EXPECT_TRUE(core::tr(73).isEmpty());
}

TEST_F(CatalogCurrentLanguage, UnknownLanguageGivesEmptyTexts) {
  // 9 is none of the four languages. Every text must then be empty, with no fallback to some
  // default language.
  core::options().language = 9;
  for (int n = 1; n <= core::kCatalogLastText; ++n) EXPECT_TRUE(core::tr(n).isEmpty()) << "text " << n;
}

}  // namespace
