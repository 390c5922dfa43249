// The compiled-in table of numbered interface texts in Spanish, Catalan, English and French.
#include "core/catalog.h"

#include "core/options.h"

#include <array>

namespace core {
namespace {

// One entry per text number, in language order 1..4. The source is UTF-8; trailing blanks are part of the text.
struct Entry {
  // The table fills these four fields by position, so their order must match the order of the
  // strings in every row. Swapping two fields would still compile and would show one language's
  // texts under another.
  const char* spanish;
  const char* catalan;
  const char* english;
  // Equal words do not make two numbers interchangeable: texts 15 and 24 agree in Spanish, Catalan
  // and English but differ in French, so merging such rows would change what is shown.
  const char* french;
};

// clang-format off
constexpr std::array<Entry, kCatalogLastText> kEntries{{
    /*  1 */ {"Ficheros", "Fitxers", "File", "Fichiers"},
    /*  2 */ {"Abrir log", "Obrir log", "Open log", "Ouvrir log"},
    /*  3 */ {"Cerrar log", "Tancar log", "Close log", "Fermer log"},
    /*  4 */ {"Borrar log", "Borrar log", "Delete log", "Supprimer log"},
    /*  5 */ {"Renombrar log", "Canviar nom", "Rename log", "Changer nom"},
    /*  6 */ {"Importar Track", "Importar Track", "Import track", "Importation du Track"},
    /*  7 */ {"Imprimir", "Imprimir", "Print", "Imprimer"},
    /*  8 */ {"Salir", "Sortir", "Exit", "Sortir"},
    /*  9 */ {"Vista", "Vista", "View", "Vue"},
    /* 10 */ {"Mapa", "Mapa", "Map", "Carte"},
    /* 11 */ {"Lista", "Llista", "List", "Liste"},
    /* 12 */ {"Grafico", "Grafic", "Graphic", "Graphique "},
    /* 13 */ {"Filtros", "Filtres", "Filters", "Filtres"},
    /* 14 */ {"Ventana", "Finestra", "Window", "Fenêtre"},
    /* 15 */ {"Grafico normal", "Grafic normal", "Normal Graphic", "Standart graphique"},
    /* 16 */ {"Grafico filtrado", "Grafic filtrat", "Filtered Graphic", "Graphique filtré"},
    /* 17 */ {"Ajustes", "Ajustaments", "Settings", "Paramètres"},
    /* 18 */ {"Programa", "Programa", "About", "Programme"},
    /* 19 */ {"Mapa", "Mapa", "Map", "Carte"},
    /* 20 */ {"Lista", "Llista", "List", "Liste"},
    /* 21 */ {"Grafico", "Grafic", "Graphic", "Graphique"},
    /* 22 */ {"Exportar Track", "Exportar Track", "Export Track", "Exportation du Track"},
    /* 23 */ {"Exportar Punto", "Exportar Punt", "Export Point", "Exportation du Point"},
    /* 24 */ {"Grafico normal", "Grafic normal", "Normal Graphic", "Graphique normal"},
    /* 25 */ {"Grafico filtrado", "Grafic filtrat", "Filtered Graphic", "Graphique filtré"},
    /* 26 */ {"Guardar log filtrado", "Guardar log filtrat", "Save filtered log", "Sauver log filtré"},
    /* 27 */ {"Validar", "Validar", "Ok", "Valider"},
    /* 28 */ {"Cancelar", "Cancelar", "Cancel", "Annuler"},
    /* 29 */ {"Lenguaje", "Llengua", "Language", "Langue"},
    /* 30 */ {"Pasos", "Step", "STEP", "STEP"},
    /* 31 */ {"Guardar ajustes de filtros", "Guardar ajustaments de filtres", "Save Filter settings", "Enregistrer les paramètres des filtres"},
    /* 32 */ {"Guardar ajustes de vistas", "Guardar ajustaments de vistes", "Save View settings", "Enregistrer les paramètres des vues"},
    /* 33 */ {"Marcas de posición", "Marques de posició", "Mark Points", "Repères"},
    /* 34 */ {"Lineas", "Linies", "Lines", "Lignes"},
    /* 35 */ {"Id del Punto", "Id del punt", "Id Point", "Id du point"},
    /* 36 */ {"Sobre el programa", "Sobre el programa", "About prg", "Programme"},
    /* 37 */ {"Seleccione un punto", "Seleccioni un punt", "Select a point", "Choisir un point"},
    /* 38 */ {"Punto", "Punt", "Point", "Point"},
    /* 39 */ {"Entre el comentario", "Entri el comentari", "Enter note", "Écrire un commentaire"},
    /* 40 */ {"Comentarios", "Comentaris", "Notes", "Commentaires"},
    /* 41 */ {"¿Esta seguro de borrar este log?", "Esta segur d'esborrar el log?", "Are you sure to delete?", "Êtes-vous sûr de vouloir supprimer ce log?"},
    /* 42 */ {"Entre el Nombre", "Entri el NOM", "Input NAME", "Entrez le nom"},
    /* 43 */ {"Importar Track", "Importar Track", "Import Track", "Importer Track"},
    /* 44 */ {"Este fichero ya existe", "Aquest fitxer ja existeix", "File exists", "Fichier existant"},
    /* 45 */ {"¿Quiere reemplazarlo?", "El vol sobre-escriure?", "Replace?", "Remplacer le log?"},
    /* 46 */ {"¿Quiere renombrar este log?", "Vol canviar el nom del log?", "Rename log?", "Renommer le log?"},
    /* 47 */ {"Renombrar", "Canviar nom", "Rename", "Renommer"},
    /* 48 */ {"¿Quiere crear un log nuevo con los datos filtrados?", "Vol crear un nou log amb les dades filtrades?", "New log with filtered Data?", "Vous voulez créer un nouveau log avec les données filtrées?"},
    /* 49 */ {"Crear nuevo log", "Crear nou log", "Create new log", "créer un nouveau log"},
    /* 50 */ {"Track", "Track", "Track", "Track"},
    /* 51 */ {"Preguntar antes de exportar", "Preguntar abans d'exportar", "Ask before export", "Demander avant l'exportation"},
    /* 52 */ {"Lineas de altura", "Linies d'alçada", "Height lines", "Lignes d' hauteur"},
    /* 53 */ {"Colores", "Colors", "Colors", "Couleurs"},
    /* 54 */ {"Color de los Datos", "Colors de les Dades", "Data Colors", "Couleurs des donées"},
    /* 55 */ {"Intervalos entre Mark Points", "Intervals entre Mark Points", "Mark Points intervals", "Separation des Mark Points"},
    /* 56 */ {"Fijo. Cada", "Fixe. Cada", "Fixed. Every", "Fixe. Chaque"},
    /* 57 */ {"Distancia minima", "Distancia minima", "Minimum distance", "Distance"},
    /* 58 */ {"Velocidad", "Velocitat", "Speed", "Vitesse"},
    /* 59 */ {"puntos", "punts", "points", "points"},
    /* 60 */ {"Hasta 10 - 1/", "Fins a 10 - 1/", "Up to 10 - 1/", "Jusqu'a 10 - 1/"},
    /* 61 */ {"De 10 a 25 - 1/", "De 10 a 25 - 1/", "From 10 to 25 - 1/", "De 10 a 25 - 1/"},
    /* 62 */ {"De 25 a 50 - 1/", "De 25 a 50 - 1/", "From 25 to 50 - 1/", "De 25 a 50 - 1/"},
    /* 63 */ {"Mas de 50 - 1/", "Mes de 50 - 1/", "More than 50 - 1/", "Plus de 50 - 1/"},
    /* 64 */ {"Seleccionar impresora", "Seleccionar impressora", "Select printer", "Choisir imprimante"},
    /* 65 */ {"Exportar log", "Exportar log", "Export log", "Exporter le log"},
    /* 66 */ {"TODO", "TOT", "ALL", "TOUT"},
    /* 67 */ {"¿Quiere exportar el log a Excel?", "Vol exportar el log a Excel?", "Export to Excel?", "On exporte a Excel?"},
    /* 68 */ {"Generando Excel ", "Generant Excel ", "Generating Excel ", "Générant Excel "},
    /* 69 */ {"Dibujar eje con valores negativos", "Dibuixar eix amb valors negatius", "Draw axis with negative values", "Dessiner axe avec des valeurs négatives"},
    /* 70 */ {"Giro", "Giro", "Gyro", "Gyro"},
    /* 71 */ {"Giro visible", "Giro visible", "Gyro visible", "Gyro visible"},
    /* 72 */ {"Tamaño", "Tamany", "Size", "Taille"},
}};
// clang-format on

constexpr std::array<const char*, 4> kLanguageNames{"Castellano", "Català", "English", "Français"};

}  // namespace

// Looks up one text by number and language without touching the options, so a caller can ask for a
// language other than the current one. For example, number 7 in English reads the row at index 6
// and returns "Print". A number or language outside the table gives an empty string, with no
// fallback to another language.
QString catalogText(int n, int language) {
  // kCatalogLastText is also the size of the array, so this one check keeps the index below within
  // bounds. Zero and negative numbers must be refused before the cast, which would turn them into
  // huge indexes.
  if (n < 1 || n > kCatalogLastText) return {};
  // Texts count from 1 and the array from 0. A row's place alone decides its number; the numbers
  // beside the rows are only comments. A row inserted in the middle would shift every later text,
  // so new ones belong at the end, with kCatalogLastText raised to match.
  const Entry& entry = kEntries[static_cast<std::size_t>(n - 1)];
  switch (language) {
    // The bytes are decoded as UTF-8 explicitly, because accented letters such as those in
    // "Fenêtre" take more than one byte.
    case Spanish: return QString::fromUtf8(entry.spanish);
    case Catalan: return QString::fromUtf8(entry.catalan);
    case English: return QString::fromUtf8(entry.english);
    case French: return QString::fromUtf8(entry.french);
    default: return {};
  }
}

// The language is read from the options on each call, so a change takes effect from the next call
// on. A string fetched earlier keeps its old language until it is fetched again.
QString tr(int n) { return catalogText(n, options().language); }

// Serves texts that the caller brings along in all four languages instead of taking them from the
// numbered table.
QString translated(const Translations& t) {
  switch (options().language) {
    case Spanish: return QString::fromUtf8(t.spanish);
    case Catalan: return QString::fromUtf8(t.catalan);
    case French: return QString::fromUtf8(t.french);
    // English shares this branch with any unknown language value. Here such a value still yields a
    // readable text, whereas tr gives an empty string for it.
    default: return QString::fromUtf8(t.english);
  }
}

// Gives each language's name in that language itself, whatever the current one is, so French is
// "Français" even while the interface is in English.
QString languageName(int language) {
  // The range test and the index below rely on the language constants running from 1 to 4 without
  // a gap, in the order of the names. Spanish, 1, reads index 0 and French, 4, reads index 3;
  // anything outside gives an empty string.
  if (language < Spanish || language > French) return {};
  return QString::fromUtf8(kLanguageNames[static_cast<std::size_t>(language - 1)]);
}

}  // namespace core
