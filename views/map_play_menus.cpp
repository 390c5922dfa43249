/*
 * Builds menu entries without text, gives them object names, and leaves every caption to one text
 * function. That function runs once at creation and again through the lookup by name, so a
 * language change rewrites captions without rebuilding the menu or losing the checked pace.
 */
#include "map_play_menus.h"

#include "core/catalog.h"
#include "core/control_names.h"
#include "playback.h"

#include <QActionGroup>

namespace views {

// Qt parents the new items to their menus, so the returned pointers are borrowed and last only as
// long as `view`.
MapPlayMenus addMapPlayMenus(QMenu* view) {
  MapPlayMenus m;
  if (!view) return m;
  view->addSeparator();
  m.wholeTrack = view->addAction(QString());
  m.wholeTrack->setObjectName(QStringLiteral("M_MapWhole"));
  m.speed = view->addMenu(QString());
  m.speed->setObjectName(QStringLiteral("M_PlaySpeed"));
  m.speed->menuAction()->setObjectName(QStringLiteral("M_PlaySpeed"));
  // Being exclusive, the group unchecks the old pace when another is picked.
  auto* group = new QActionGroup(m.speed);
  group->setExclusive(true);
  for (std::size_t i = 0; i < m.speeds.size(); ++i) {
    QAction* item = m.speed->addAction(QString());
    item->setObjectName(core::indexedName("M_PlaySpeed", int(i)));
    item->setCheckable(true);
    group->addAction(item);
    m.speeds[i] = item;
  }
  m.speeds[0]->setChecked(true);
  setMapPlayMenuTexts(m);
  return m;
}

void setMapPlayMenuTexts(const MapPlayMenus& m) {
  if (m.wholeTrack)
    m.wholeTrack->setText(core::translated(
        {"Mapa: todo el recorrido", "Mapa: tot el recorregut", "Map: whole track", "Carte : tout le parcours"}));
  if (m.speed)
    m.speed->setTitle(core::translated(
        {"Velocidad de reproducción", "Velocitat de reproducció", "Playback speed", "Vitesse de lecture"}));
  if (m.speeds[0])
    m.speeds[0]->setText(core::translated({"Fila a fila", "Fila a fila", "Row by row", "Ligne par ligne"}));
  const QString realTime = core::translated({"Tiempo real", "Temps real", "Real time", "Temps réel"});
  // Index 0 has its own caption, so the factors start at 1; a kPlaySpeeds entry of 10 would give
  // "Real time ×10".
  for (std::size_t i = 1; i < m.speeds.size(); ++i)
    if (m.speeds[i]) m.speeds[i]->setText(realTime + QStringLiteral(" \u00D7") + QString::number(kPlaySpeeds[i]));
}

void setMapPlayMenuTexts(const QObject& root) {
  MapPlayMenus m;
  m.wholeTrack = root.findChild<QAction*>(QStringLiteral("M_MapWhole"));
  m.speed = root.findChild<QMenu*>(QStringLiteral("M_PlaySpeed"));
  // These names must match those set at creation; an item not found stays null and is skipped.
  for (std::size_t i = 0; i < m.speeds.size(); ++i)
    m.speeds[i] = root.findChild<QAction*>(core::indexedName("M_PlaySpeed", int(i)));
  setMapPlayMenuTexts(m);
}

}  // namespace views
