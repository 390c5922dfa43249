/*
 * Turns the loader's error codes and warnings into sentences in the interface language. Each
 * message is a table of four translations with numbered places: a switch picks the table, the
 * translation is chosen, and only then are file name, reason or line number filled in. The loader
 * stores an error as finished text, but a warning as kind and line, worded again on each call; the
 * summary and the list both build on that.
 */
#include "load_messages.h"

#include "core/catalog.h"

namespace logdata {

namespace {

// Spanish, Catalan, English, French: the order of the language numbers 1 to 4.
using Texts = const char* const[4];

// Taking the array by reference fixes its length at four. A table with only three texts would
// still compile, with a null pointer as the fourth.
QString localized(Texts& texts) { return core::translated({texts[0], texts[1], texts[2], texts[3]}); }

Texts kMissing = {
    "No existe el archivo de log «%1».",
    "No existeix el fitxer de log «%1».",
    "The log file \"%1\" does not exist.",
    "Le fichier journal « %1 » n'existe pas.",
};
Texts kUnreadable = {
    "No se puede leer el archivo de log «%1»: %2",
    "No es pot llegir el fitxer de log «%1»: %2",
    "The log file \"%1\" cannot be read: %2",
    "Impossible de lire le fichier journal « %1 » : %2",
};
// The ten is spelled out in each translation, so it has to change together with the loader's
// `kHeaderSearchLines`.
Texts kNoHeader = {
    "«%1» no es un log: ninguna de sus diez primeras líneas empieza por «Date».",
    "«%1» no és un log: cap de les seves deu primeres línies no comença per «Date».",
    "\"%1\" is not a log: no line starting with \"Date\" among the first ten lines.",
    "« %1 » n'est pas un journal : aucune des dix premières lignes ne commence par « Date ».",
};
Texts kCancelled = {
    "Se ha cancelado la carga de «%1».",
    "S'ha cancel·lat la càrrega de «%1».",
    "Loading \"%1\" was cancelled.",
    "Le chargement de « %1 » a été annulé.",
};
Texts kNulByte = {
    "Línea %1: contiene un byte NUL; se ignora el resto de la línea.",
    "Línia %1: conté un byte NUL; es descarta la resta de la línia.",
    "Line %1: holds a NUL byte; the rest of the line is ignored.",
    "Ligne %1 : contient un octet NUL ; le reste de la ligne est ignoré.",
};
Texts kExtraFields = {
    "Línea %1: más campos de los que nombra la cabecera; se ignoran los sobrantes.",
    "Línia %1: més camps dels que anomena la capçalera; es descarten els sobrants.",
    "Line %1: more fields than the header names; the extra fields are ignored.",
    "Ligne %1 : plus de champs que l'en-tête n'en nomme ; les champs en trop sont ignorés.",
};
Texts kLongHeader = {
    "Línea %1: la cabecera nombra más de 25 canales; se ignoran los demás.",
    "Línia %1: la capçalera anomena més de 25 canals; es descarten els altres.",
    "Line %1: the header names more than 25 channels; the rest are ignored.",
    "Ligne %1 : l'en-tête nomme plus de 25 voies ; les autres sont ignorées.",
};
Texts kCutLastRow = {
    "Línea %1: el archivo termina en medio de la fila (cortada al grabar); la fila se omite.",
    "Línia %1: el fitxer acaba enmig de la fila (tallada en gravar); la fila s'omet.",
    "Line %1: the file ends inside this row (cut while recording); the row is left out.",
    "Ligne %1 : le fichier se termine au milieu de la ligne (coupée à l'enregistrement) ; la ligne est omise.",
};

QString moreWarnings(qint64 more) {
  return core::translated(
             {"(y %1 avisos más)", "(i %1 avisos més)", "(and %1 more warnings)", "(et %1 autres avertissements)"})
      .arg(more);
}

}  // namespace

QString loadErrorText(LoadError error, const QString& fileName, const QString& reason) {
  switch (error) {
    case LoadError::None: return {};
    case LoadError::Missing: return localized(kMissing).arg(fileName);
    // Both places are filled in one call: with chained `arg` calls, a file name such as
    // "run%2.csv" would have its own "%2" replaced by the reason.
    case LoadError::Unreadable: return localized(kUnreadable).arg(fileName, reason);
    case LoadError::NoHeader: return localized(kNoHeader).arg(fileName);
    case LoadError::Cancelled: return localized(kCancelled).arg(fileName);
  }
  // Reached only by a value outside the enum. Without a `default` case, compilers can warn when a
  // new error has no message here.
  return {};
}

QString warningText(LoadWarning::Kind kind, qint64 line) {
  switch (kind) {
    case LoadWarning::Kind::NulByte: return localized(kNulByte).arg(line);
    case LoadWarning::Kind::ExtraFields: return localized(kExtraFields).arg(line);
    case LoadWarning::Kind::LongHeader: return localized(kLongHeader).arg(line);
    case LoadWarning::Kind::CutLastRow: return localized(kCutLastRow).arg(line);
  }
  return {};
}

QString warningSummary(const LoadResult& result) {
  if (result.warnings.empty()) return {};
  QString summary = result.warnings.front().text();
  // `warningCount` also counts warnings that were not kept, so the list's size would not do: with
  // 7 counted, the first is shown and "6 more" follow.
  if (result.warningCount > 1) summary += QLatin1Char(' ') + moreWarnings(result.warningCount - 1);
  return summary;
}

QStringList warningLines(const LoadResult& result) {
  QStringList lines;
  for (const LoadWarning& w : result.warnings) lines << w.text();
  // Warnings counted but dropped at the loader's limit: 130 counted with 100 kept gives 30. The
  // cast keeps the subtraction signed.
  const qint64 untold = result.warningCount - qint64(result.warnings.size());
  if (untold > 0) lines << moreWarnings(untold);
  return lines;
}

}  // namespace logdata
