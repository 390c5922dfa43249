/*
 * Builds the translated sentences that tell the user why two logs cannot be put side by side.
 * Neither function keeps state: each takes its text from core::translated and then fills the
 * numbered places, so the language versions of one message must give each number the same meaning.
 * The alignment mode chooses the reason, and a mode without a reason of its own falls through to
 * the general text.
 */
#include "analysis/alignment_messages.h"

#include "core/catalog.h"
#include "core/utilities.h"

namespace analysis {

QString noAlignmentRowMessage(AlignBy by, const QString& log, int pickedRow, double rpmThreshold) {
  switch (by) {
    case AlignBy::EngineStart:
      return core::translated(
                 {"%1: no hay arranque del motor (ninguna fila con RPM de %2 o más); no se pueden alinear los logs",
                  "%1: no hi ha arrencada del motor (cap fila amb RPM de %2 o més); no es poden alinear els logs",
                  "%1: no engine start (no row with RPM at or above %2); the logs cannot be aligned",
                  "%1 : pas de démarrage du moteur (aucune ligne avec un RPM d'au moins %2) ; les logs ne "
                  "peuvent pas être alignés"})
          .arg(log, core::shortestDecimal(rpmThreshold));
    case AlignBy::PickedRows:
      return core::translated({"%1: la fila %2 no tiene una hora legible; no se pueden alinear los logs",
                               "%1: la fila %2 no té una hora llegible; no es poden alinear els logs",
                               "%1: row %2 has no readable time; the logs cannot be aligned",
                               "%1 : la ligne %2 n'a pas d'heure lisible ; les logs ne peuvent pas être alignés"})
          .arg(log, QString::number(pickedRow));
    // Leaves the switch for the text below it, so a value that matches no case still gets a
    // message.
    case AlignBy::FirstRow: break;
  }
  return core::translated({"%1: ninguna fila tiene una hora legible; no se pueden alinear los logs",
                           "%1: cap fila no té una hora llegible; no es poden alinear els logs",
                           "%1: no row has a readable time; the logs cannot be aligned",
                           "%1 : aucune ligne n'a d'heure lisible ; les logs ne peuvent pas être alignés"})
      .arg(log);
}

QString nothingLinesUpMessage(const QString& secondLog, const QString& firstLog, int firstRow, int lastRow) {
  // One arg call fills the places in a single pass, so a log name that itself contains "%2" is
  // shown as it stands; chained calls would put a row number into it.
  return core::translated({"%1: ninguna fila se alinea con las filas %2-%3 de %4",
                           "%1: cap fila no s'alinea amb les files %2-%3 de %4",
                           "%1: no row lines up with rows %2-%3 of %4",
                           "%1 : aucune ligne ne s'aligne sur les lignes %2-%3 de %4"})
      .arg(secondLog, QString::number(firstRow), QString::number(lastRow), firstLog);
}

}  // namespace analysis
