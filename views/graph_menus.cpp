/*
 * Builds the graph's mode and time axis submenus and ties them to the stored settings and the
 * session's graph style. Installation first gives the session the stored style, then creates
 * untitled items, checks the current ones, connects them and fills in the texts. The texts can be
 * set again later from the object tree alone, because menus and items are found by object name.
 */
#include "graph_menus.h"

#include "core/catalog.h"
#include "core/control_names.h"
#include "core/options.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "session/log_session.h"

#include <QActionGroup>

namespace views {

namespace {

// These names serve both to create the menus and to find them again, so both sides must keep using
// the same constants.
constexpr const char* kModeName = "M_GraphMode";
constexpr const char* kTimeAxisName = "M_TimeAxis";

// An item's position is its identity: it gives the object name, the number stored in the settings
// and the enum value. Reordering items would change what a stored number means.
template <std::size_t N>
QMenu* addChoices(QMenu* view, const char* name, std::array<QAction*, N>& items) {
  QMenu* menu = view->addMenu(QString());
  menu->setObjectName(QLatin1String(name));
  menu->menuAction()->setObjectName(QLatin1String(name));
  auto* group = new QActionGroup(menu);
  // Checking one item unchecks the others of its group.
  group->setExclusive(true);
  for (std::size_t i = 0; i < N; ++i) {
    items[i] = menu->addAction(QString());
    items[i]->setObjectName(core::indexedName(name, int(i)));
    items[i]->setCheckable(true);
    group->addAction(items[i]);
  }
  return menu;
}

}  // namespace

session::GraphStyle storedGraphStyle() {
  session::GraphStyle style;
  // Read within the settings' ranges: a hand-edited value past them is the default.
  using core::setting::GraphMode;
  using core::setting::GraphTimeAxis;
  style.mode = session::GraphMode(core::optionValue(GraphMode, core::readSetting(GraphMode)));
  style.timeAxis = session::TimeAxis(core::optionValue(GraphTimeAxis, core::readSetting(GraphTimeAxis)));
  return style;
}

GraphMenus installGraphMenus(QMenu* view, session::LogSession& session) {
  GraphMenus m;
  // Done before the check for a menu, so the session gets the stored style even when there is no
  // menu to fill.
  session.setGraphStyle(storedGraphStyle());
  if (!view) return m;
  m.mode = addChoices(view, kModeName, m.modes);
  m.timeAxis = addChoices(view, kTimeAxisName, m.timeAxes);
  const session::GraphStyle style = session.graphStyle();
  // Checking from code does not emit `triggered`, so nothing is written back to the settings here,
  // whatever the order of the connections.
  m.modes[std::size_t(style.mode)]->setChecked(true);
  m.timeAxes[std::size_t(style.timeAxis)]->setChecked(true);
  // Each item stores its number under its setting and gives the session the style it makes.
  auto connectChoices = [&session](auto& items, const core::Setting& setting, auto setInStyle) {
    for (std::size_t i = 0; i < items.size(); ++i)
      QObject::connect(items[i], &QAction::triggered, &session, [&session, &setting, setInStyle, i] {
        core::writeSetting(setting, QString::number(i));
        // Starts from the session's current style and changes one field, so picking a time axis
        // keeps the mode. The third time axis item, for example, stores "2" and sets
        // `TimeAxis(2)`, elapsed time.
        session::GraphStyle s = session.graphStyle();
        setInStyle(s, int(i));
        session.setGraphStyle(s);
      });
  };
  connectChoices(m.modes, core::setting::GraphMode,
                 [](session::GraphStyle& s, int i) { s.mode = session::GraphMode(i); });
  connectChoices(m.timeAxes, core::setting::GraphTimeAxis,
                 [](session::GraphStyle& s, int i) { s.timeAxis = session::TimeAxis(i); });
  setGraphMenuTexts(m);
  return m;
}

// The four texts run Spanish, Catalan, English, French. Null entries are skipped, so a partly
// filled struct is accepted.
void setGraphMenuTexts(const GraphMenus& m) {
  if (m.mode) m.mode->setTitle(core::translated({"Gráfico", "Gràfic", "Graph", "Graphique"}));
  if (m.modes[0]) m.modes[0]->setText(core::translated({"Superpuesto", "Superposat", "Overlaid", "Superposé"}));
  if (m.modes[1]) m.modes[1]->setText(core::translated({"Apilado", "Apilat", "Stacked", "Empilé"}));
  if (m.timeAxis)
    m.timeAxis->setTitle(core::translated({"Eje de tiempo", "Eix de temps", "Time axis", "Axe du temps"}));
  if (m.timeAxes[0]) m.timeAxes[0]->setText(core::translated({"Ninguno", "Cap", "None", "Aucun"}));
  if (m.timeAxes[1])
    m.timeAxes[1]->setText(
        core::translated({"Hora del reloj", "Hora del rellotge", "Clock time", "Heure de l'horloge"}));
  if (m.timeAxes[2])
    m.timeAxes[2]->setText(
        core::translated({"Tiempo transcurrido", "Temps transcorregut", "Elapsed time", "Temps écoulé"}));
}

// Looks up by type as well as name, since a submenu and its menu action share one name. What is
// not found under `root` stays null and is passed over.
void setGraphMenuTexts(const QObject& root) {
  GraphMenus m;
  m.mode = root.findChild<QMenu*>(QLatin1String(kModeName));
  m.timeAxis = root.findChild<QMenu*>(QLatin1String(kTimeAxisName));
  for (std::size_t i = 0; i < m.modes.size(); ++i)
    m.modes[i] = root.findChild<QAction*>(core::indexedName(kModeName, int(i)));
  for (std::size_t i = 0; i < m.timeAxes.size(); ++i)
    m.timeAxes[i] = root.findChild<QAction*>(core::indexedName(kTimeAxisName, int(i)));
  setGraphMenuTexts(m);
}

}  // namespace views
