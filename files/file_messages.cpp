/*
 * Builds the sentences shown when a log file command refuses a name or fails. Each text is listed
 * in the order Spanish, Catalan, English, French, and the placeholders are filled after
 * core::translated returns, so the four versions must carry the same %1, %2 and %3. The copy,
 * delete, rename, note and save messages also state how things were left, which their callers must
 * make true. The short reasons are clauses to be slotted into those messages.
 */
#include "files/file_messages.h"

#include "core/catalog.h"

namespace files {

namespace {

// Gives the clause that badNameMessage sets between its colon and full stop, hence the lower-case
// start and no closing mark. The switch has no default, so a compiler that checks enum switches
// can point out a new NameProblem without a text.
QString reasonText(NameProblem problem) {
  switch (problem) {
    case NameProblem::Empty: return core::translated({"está vacío", "és buit", "it is empty", "il est vide"});
    case NameProblem::Separator:
      return core::translated({"contiene un separador de carpetas (/ o \\)", "conté un separador de carpetes (/ o \\)",
                               "it contains a folder separator (/ or \\)",
                               "il contient un séparateur de dossiers (/ ou \\)"});
    case NameProblem::DotDot:
      return core::translated({"contiene \"..\"", "conté \"..\"", "it contains \"..\"", "il contient \"..\""});
    case NameProblem::Control:
      return core::translated({"contiene un carácter de control", "conté un caràcter de control",
                               "it contains a control character", "il contient un caractère de contrôle"});
    case NameProblem::Reserved:
      return core::translated(
          {"contiene uno de los caracteres < > : \" | ? *", "conté un dels caràcters < > : \" | ? *",
           "it contains one of the characters < > : \" | ? *", "il contient l'un des caractères < > : \" | ? *"});
    case NameProblem::DeviceName:
      return core::translated({"es un nombre reservado por el sistema", "és un nom reservat pel sistema",
                               "it is a name reserved by the system", "c'est un nom réservé par le système"});
    case NameProblem::TooLong:
      return core::translated({"es demasiado largo para un nombre de fichero", "és massa llarg per a un nom de fitxer",
                               "it is too long for a file name", "il est trop long pour un nom de fichier"});
    // None has no clause: it leaves the switch for the empty string below, and typedLogName does
    // not build a message for it.
    case NameProblem::None: break;
  }
  return {};
}

}  // namespace

// The two-argument arg fills both places in one pass. A typed name such as a%2:b therefore stays
// as typed, while two chained calls would put the reason inside the name.
QString badNameMessage(const QString& name, NameProblem problem) {
  return core::translated({"\"%1\" no sirve como nombre de log: %2.", "\"%1\" no serveix com a nom de log: %2.",
                           "\"%1\" cannot be used as a log name: %2.", "\"%1\" ne peut pas servir de nom de log : %2."})
      .arg(name, reasonText(problem));
}

// Says that nothing changed, so it fits a copy that leaves an existing target whole when it fails.
QString copyFailedMessage(const QString& source, const QString& target, const QString& reason) {
  return core::translated({"No se ha podido copiar %1 en %2: %3.\nNo se ha cambiado nada.",
                           "No s'ha pogut copiar %1 a %2: %3.\nNo s'ha canviat res.",
                           "Could not copy %1 to %2: %3.\nNothing was changed.",
                           "Impossible de copier %1 vers %2 : %3.\nRien n'a été modifié."})
      .arg(source, target, reason);
}

QString deleteFailedMessage(const QString& file, const QString& reason) {
  return core::translated({"No se ha podido borrar %1: %2.\nEl log sigue como estaba.",
                           "No s'ha pogut esborrar %1: %2.\nEl log continua com estava.",
                           "Could not delete %1: %2.\nThe log stays as it was.",
                           "Impossible de supprimer %1 : %2.\nLe log reste tel quel."})
      .arg(file, reason);
}

// The first path is the current file and the second the wanted one. renameLog shows this before it
// has closed anything, so the session still has the log under its old name.
QString renameFailedMessage(const QString& from, const QString& to, const QString& reason) {
  return core::translated({"No se ha podido renombrar %1 como %2: %3.\nEl log conserva su nombre.",
                           "No s'ha pogut canviar el nom de %1 a %2: %3.\nEl log conserva el seu nom.",
                           "Could not rename %1 to %2: %3.\nThe log keeps its name.",
                           "Impossible de renommer %1 en %2 : %3.\nLe log garde son nom."})
      .arg(from, to, reason);
}

QString missingFileMessage(const QString& file) {
  return core::translated({"El fichero %1 no existe.", "El fitxer %1 no existeix.", "The file %1 does not exist.",
                           "Le fichier %1 n'existe pas."})
      .arg(file);
}

// The reason can be one of the three clauses at the end, which are worded to follow the colon.
QString noteFailedMessage(const QString& file, const QString& reason) {
  return core::translated({"No se ha podido guardar el comentario en %1: %2.\nEl log no ha cambiado.",
                           "No s'ha pogut desar el comentari a %1: %2.\nEl log no ha canviat.",
                           "Could not store the note in %1: %2.\nThe log is unchanged.",
                           "Impossible d'enregistrer le commentaire dans %1 : %2.\nLe log n'a pas changé."})
      .arg(file, reason);
}

// Not for a cancelled save: saveFilteredLog stays silent then, since the user asked for the stop.
QString saveFailedMessage(const QString& file, const QString& reason) {
  return core::translated({"No se ha podido escribir %1: %2.\nNo se ha guardado nada.",
                           "No s'ha pogut escriure %1: %2.\nNo s'ha desat res.",
                           "Could not write %1: %2.\nNothing was saved.",
                           "Impossible d'écrire %1 : %2.\nRien n'a été enregistré."})
      .arg(file, reason);
}

QString saveOntoOpenLogMessage(const QString& name) {
  return core::translated({"\"%1\" es el log abierto. Elija otro nombre para el log nuevo.",
                           "\"%1\" és el log obert. Triï un altre nom per al log nou.",
                           "\"%1\" is the open log. Choose another name for the new log.",
                           "\"%1\" est le log ouvert. Choisissez un autre nom pour le nouveau log."})
      .arg(name);
}

QString noHeaderReason() {
  return core::translated({"no tiene línea de cabecera \"Date\"", "no té línia de capçalera \"Date\"",
                           "it has no \"Date\" header line", "il n'a pas de ligne d'en-tête \"Date\""});
}

// The number is printed as passed, with no shift between counting from 0 and from 1: 12 reads as
// "row 12 is no longer in the file".
QString rowMissingReason(int row) {
  return core::translated({"la fila %1 ya no está en el fichero", "la fila %1 ja no és al fitxer",
                           "row %1 is no longer in the file", "la ligne %1 n'est plus dans le fichier"})
      .arg(row);
}

// The limit of 25 is written out in all four texts, so a change of limit means editing each of
// them.
QString noRoomForNotesReason() {
  return core::translated({"el log ya tiene 25 canales", "el log ja té 25 canals", "the log already has 25 channels",
                           "le log a déjà 25 canaux"});
}

}  // namespace files
