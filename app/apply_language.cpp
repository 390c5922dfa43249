/*
 * Sets the captions and tooltips of the main window's actions and buttons from two tables: one
 * gives catalog numbers, the other carries its wordings in place. Each entry is looked up by
 * object name below the window passed in, and an entry without a match is passed over. Nothing is
 * remembered between calls, so a further call after a change of language, or once more controls
 * exist, sets the texts again. The map play, map colour and graph menus and the GPX export item
 * get their texts from functions of their own, after the tables.
 */
#include "apply_language.h"

#include "core/catalog.h"
#include "views/graph_menus.h"
#include "views/map_colour_menu.h"
#include "views/map_play_menus.h"
#include "export/gpx_export.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

namespace app {

namespace {

// A control that needs both texts has two entries, as Boto_GM(0) does with 22 for its tooltip and
// 50 for its caption.
enum class Property { Caption, Tooltip };

struct Entry {
  // Must equal the object name exactly, index in brackets included; the indexes may have gaps, as
  // M_QPrint goes from 2 to 4.
  const char* name;
  Property property;
  // The number handed to core::tr. Entries may share one: 10 captions both M_QPrint(0) and
  // M_ViewSel(0), so changing that text changes both.
  int text;
};

// In the order the texts are set.
// clang-format off
constexpr Entry kTable[] = {
    {"M_File", Property::Caption, 1},
    {"M_Openlog", Property::Caption, 2},
    {"M_Closelog", Property::Caption, 3},
    {"M_Delete", Property::Caption, 4},
    {"M_Rename", Property::Caption, 5},
    {"M_Import", Property::Caption, 6},
    {"M_Print", Property::Caption, 7},
    {"M_QPrint(0)", Property::Caption, 10},
    {"M_QPrint(1)", Property::Caption, 11},
    {"M_QPrint(2)", Property::Caption, 12},
    {"M_QPrint(4)", Property::Caption, 66},
    {"M_SelectPrinter", Property::Caption, 64},
    {"M_ExportTrack", Property::Caption, 65},
    {"M_exit", Property::Caption, 8},
    {"M_View", Property::Caption, 9},
    {"M_ViewSel(0)", Property::Caption, 10},
    {"M_ViewSel(1)", Property::Caption, 11},
    {"M_ViewSel(2)", Property::Caption, 12},
    {"M_Filters", Property::Caption, 13},
    {"M_Finestra", Property::Caption, 14},
    {"M_Win(0)", Property::Caption, 15},
    {"M_Win(1)", Property::Caption, 16},
    {"M_Settings", Property::Caption, 17},
    {"M_About", Property::Caption, 18},
    {"B_View(0)", Property::Tooltip, 19},
    {"B_View(1)", Property::Tooltip, 20},
    {"B_View(2)", Property::Tooltip, 21},
    {"Boto_GM(0)", Property::Tooltip, 22},
    {"Boto_GM(1)", Property::Tooltip, 23},
    {"Boto_GM(0)", Property::Caption, 50},
    {"Boto_GM(1)", Property::Caption, 38},
    {"Enfinestrar(0)", Property::Tooltip, 24},
    {"Enfinestrar(1)", Property::Tooltip, 25},
    {"Reguardar", Property::Tooltip, 26},
    {"GyroS", Property::Caption, 70},
    {"M_Gyro", Property::Caption, 71},
    {"M_Gyro2", Property::Caption, 72},
    {"PintaPunt", Property::Caption, 23},
};
// clang-format on

void apply(QWidget* root, const Entry& e) {
  // The bytes are read as Latin-1, so names in the table have to stay plain ASCII to match.
  const QString name = QLatin1String(e.name);
  const QString text = core::tr(e.text);
  // Menus are reached through their menu action, commands and items are actions.
  if (auto* action = root->findChild<QAction*>(name)) {
    if (e.property == Property::Caption)
      action->setText(text);
    else
      action->setToolTip(text);
    // An action that matches ends the search, so a widget of the same name is left untouched.
    return;
  }
  // findChild searches the whole tree below root and returns a single match, so a name borne by
  // two widgets would get its text on one of them only.
  if (auto* widget = root->findChild<QWidget*>(name)) {
    // Any widget can take a tooltip, but a caption needs a QAbstractButton; for another kind of
    // widget a Caption entry does nothing.
    if (e.property == Property::Tooltip) {
      widget->setToolTip(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      button->setText(text);
    }
  }
}

// Items beyond the numbered catalog.
struct TranslatedEntry {
  const char* name;
  // The wordings go in the order Spanish, Catalan, English, French; a new row must keep it, as
  // nothing here checks which language a string is in. An "&" marks the mnemonic letter of the
  // item.
  core::Translations text;
};
// clang-format off
const TranslatedEntry kTranslatedTable[] = {
    {"M_Logbook", {"&Libro del motor...", "&Llibre del motor...", "Engine &logbook...", "Carnet &moteur..."}},
    {"M_Compare", {"Comparar con...", "Comparar amb...", "Compare with...", "Comparer avec..."}},
    {"M_CloseCompare", {"Cerrar comparación", "Tancar comparació", "Close comparison", "Fermer la comparaison"}},
    {"M_AlignBy", {"Alinear por", "Alinear per", "Align by", "Aligner par"}},
    {"M_Align(0)", {"Primera fila", "Primera fila", "First row", "Première ligne"}},
    {"M_Align(1)", {"Arranque del motor", "Arrencada del motor", "Engine start", "Démarrage du moteur"}},
    {"M_Align(2)", {"Filas actuales", "Files actuals", "Current rows", "Lignes actuelles"}},
    {"M_NudgeBack",
     {"Segundo log una fila antes", "Segon log una fila abans", "Second log one row earlier",
      "Second log une ligne plus tôt"}},
    {"M_NudgeOn",
     {"Segundo log una fila después", "Segon log una fila després", "Second log one row later",
      "Second log une ligne plus tard"}},
    {"M_Analysis", {"Análisis", "Anàlisi", "Analysis", "Analyse"}},
    {"M_Stats", {"Estadísticas...", "Estadístiques...", "Statistics...", "Statistiques..."}},
    {"M_Exceedances", {"Fuera de límites...", "Fora de límits...", "Exceedances...", "Dépassements..."}},
    {"M_NextExceedance", {"Siguiente fuera de límites", "Següent fora de límits", "Next exceedance", "Dépassement suivant"}},
    {"M_PrevExceedance",
     {"Anterior fuera de límites", "Anterior fora de límits", "Previous exceedance", "Dépassement précédent"}},
};
// clang-format on

}  // namespace

// This second table is matched against actions alone and sets only captions; a button or a tooltip
// has to go through kTable.
void applyLanguage(QWidget* mainWindow) {
  for (const Entry& e : kTable) apply(mainWindow, e);
  for (const TranslatedEntry& e : kTranslatedTable)
    if (auto* action = mainWindow->findChild<QAction*>(QLatin1String(e.name)))
      action->setText(core::translated(e.text));
  // These run after both tables, so if one of them covers a control that a table also names, its
  // text is the one that stays.
  views::setMapPlayMenuTexts(*mainWindow);
  views::setMapColourMenuTexts(*mainWindow);
  views::setGraphMenuTexts(*mainWindow);
  if (auto* gpx = mainWindow->findChild<QAction*>(QStringLiteral("M_ExportGpx")))
    gpx->setText(exporting::exportGpxCaption());
}

}  // namespace app
