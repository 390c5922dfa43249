/*
 * Builds the sentences for exports and prints that did not go as planned. Each function lets
 * core::translated pick one of four texts, given in the order Spanish, Catalan, English, French,
 * and then fills its numbered places. The translations of a message must therefore use the same
 * numbers for the same values, though they may place them in a different order. Nothing is shown
 * here, and whether a message is due is for the caller to decide.
 */
#include "export/export_messages.h"

#include "platform/spreadsheet.h"

#include "core/catalog.h"

namespace exporting {

// The sentence puts its own full stop after the reason, so a reason that already ends in one would
// show two.
QString spreadsheetFailedMessage(const QString& reason) {
  return core::translated({"No se ha podido generar la hoja de cálculo: %1.",
                           "No s'ha pogut generar el full de càlcul: %1.", "The spreadsheet could not be made: %1.",
                           "Impossible de créer le classeur : %1."})
      .arg(reason);
}

// Both texts go in through one arg call: with chained calls, a path containing %2 would get the
// reason written inside it.
QString workbookNotOpenedMessage(const QString& path, const QString& reason) {
  return core::translated({"La hoja de cálculo se ha guardado en %1, pero no se ha podido abrir: %2.",
                           "El full de càlcul s'ha desat a %1, però no s'ha pogut obrir: %2.",
                           "The workbook was saved as %1 but could not be opened: %2.",
                           "Le classeur a été enregistré dans %1, mais n'a pas pu être ouvert : %2."})
      .arg(path, reason);
}

// Takes the total, not the number left out: 1000 written of 1200 reads as 1000 rows held and the
// next 200 not exported. Call it only when total is greater than written, since the text takes for
// granted that rows are missing.
QString sheetRowsLeftOutMessage(qint64 written, qint64 total) {
  return core::translated(
             {"Una hoja de cálculo admite %1 filas de datos: las %2 filas siguientes del log no se han exportado.",
              "Un full de càlcul admet %1 files de dades: les %2 files següents del log no s'han exportat.",
              "A spreadsheet holds %1 data rows: the next %2 rows of the log were not exported.",
              "Une feuille de calcul contient %1 lignes de données : les %2 lignes suivantes du log n'ont pas été "
              "exportées."})
      .arg(written)
      .arg(total - written);
}

// The reason is %2 although it is read first: the numbers follow the order of the arguments, path
// and then reason, not that of the sentence.
QString workbookNotKeptMessage(const QString& path, const QString& reason) {
  return core::translated({"No se ha podido abrir la hoja de cálculo (%2) y no se ha guardado: %1 queda como estaba.",
                           "No s'ha pogut obrir el full de càlcul (%2) i no s'ha desat: %1 queda com estava.",
                           "The workbook could not be opened (%2) and was not saved: %1 stays as it was.",
                           "Le classeur n'a pas pu être ouvert (%2) et n'a pas été enregistré : %1 reste tel quel."})
      .arg(path, reason);
}

// The limit comes from platform::Workbook, so the text follows that constant. Chained arg calls
// work here because the inserted numbers cannot contain a place marker.
QString sheetTextsCutMessage(qint64 cells, qint64 firstRow) {
  return core::translated(
             {"Una celda de la hoja admite %1 caracteres: %2 textos más largos (el primero en la fila %3) se "
              "han exportado cortados.",
              "Una cel·la del full admet %1 caràcters: %2 textos més llargs (el primer a la fila %3) s'han "
              "exportat tallats.",
              "A sheet cell holds %1 characters: %2 longer texts (the first in row %3) were exported cut "
              "to that length.",
              "Une cellule de feuille contient %1 caractères : %2 textes plus longs (le premier à la ligne "
              "%3) ont été exportés coupés."})
      .arg(platform::Workbook::kMaxTextLength)
      .arg(cells)
      .arg(firstRow);
}

QString printFailedMessage(const QString& document, const QString& reason) {
  return core::translated({"No se ha podido imprimir %1: %2.", "No s'ha pogut imprimir %1: %2.",
                           "Could not print %1: %2.", "Impossible d'imprimer %1 : %2."})
      .arg(document, reason);
}

// Each path gets a line of its own below the sentence.
QString pdfSavedMessage(const QStringList& paths) {
  return core::translated({"No hay ninguna impresora configurada. La impresión se ha guardado en:\n%1",
                           "No hi ha cap impressora configurada. La impressió s'ha desat a:\n%1",
                           "No printer is set up. The print was saved as:\n%1",
                           "Aucune imprimante n'est configurée. L'impression a été enregistrée dans :\n%1"})
      .arg(paths.join(QLatin1Char('\n')));
}

QString notOpenedMessage(const QString& target, const QString& reason) {
  return core::translated({"No se ha podido abrir %1: %2.", "No s'ha pogut obrir %1: %2.",
                           "%1 could not be opened: %2.", "Impossible d'ouvrir %1 : %2."})
      .arg(target, reason);
}

}  // namespace exporting
