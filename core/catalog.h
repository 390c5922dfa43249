// The four-language text catalog: numbered interface texts looked up in the current language.
#pragma once

#include <QString>

namespace core {

enum Language : int { Spanish = 1, Catalan = 2, English = 3, French = 4 };

inline constexpr int kCatalogLastText = 72;

// The program's name in window titles and message boxes, the same in every language.
inline constexpr const char* kProgramTitle = "Brennik Avelor Viewer";

// Text n in the given language; empty for n outside 1..72 or a language outside 1..4.
QString catalogText(int n, int language);
// Text n in the current language (`Options::language`). The interface language is one for the
// whole application (every window, message and batch line), so it is read from the program's
// record here rather than handed down through each caller.
QString tr(int n);
// The language as the settings dialog lists it ("Castellano", "Català", "English", "Français"); empty outside 1..4.
QString languageName(int language);

// A message that is not one of the numbered texts (failures, warnings), in the four languages.
struct Translations {
  const char* spanish;
  const char* catalan;
  const char* english;
  const char* french;
};
// In the current language; an unknown language falls back to English so a failure never shows an empty box.
QString translated(const Translations& texts);

}  // namespace core
