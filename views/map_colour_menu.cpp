/*
 * Builds a submenu of checkable items, the first for the plain track and the rest for channels of
 * the open log, and hands the picked name to the settings and the session. The items are made
 * again whenever the session's log opens, reloads or closes. The tick follows the session's own
 * signal, so it also moves when the choice is changed elsewhere.
 */
#include "map_colour_menu.h"

#include "core/catalog.h"
#include "core/control_names.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "session/log_session.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace views {

namespace {

const QString kMenuName = QStringLiteral("M_MapColour");

void setTexts(QMenu& menu) {
  menu.setTitle(core::translated({"Color del mapa", "Color del mapa", "Map colour", "Couleur de la carte"}));
  if (auto* plain = menu.findChild<QAction*>(core::indexedName("M_MapColour", 0)))
    plain->setText(core::translated({"Sencillo", "Senzill", "Plain", "Simple"}));
}

}  // namespace

MapColourMenu::MapColourMenu(QMenu* view, session::LogSession& session) : QObject(&session), m_session(session) {
  // Comes ahead of the null check, so the stored choice reaches the session even without a View
  // menu.
  m_session.setTrackColouring(core::readSetting(core::setting::MapColour).trimmed());
  if (!view) return;
  view->addSeparator();
  m_menu = view->addMenu(QString());
  m_menu->setObjectName(kMenuName);
  m_menu->menuAction()->setObjectName(kMenuName);
  m_group = new QActionGroup(m_menu);
  m_group->setExclusive(true);
  fill();
  connect(&m_session, &session::LogSession::opened, this, &MapColourMenu::fill);
  connect(&m_session, &session::LogSession::reloaded, this, &MapColourMenu::fill);
  connect(&m_session, &session::LogSession::closed, this, &MapColourMenu::fill);
  connect(&m_session, &session::LogSession::trackColouringChanged, this, &MapColourMenu::tick);
}

void MapColourMenu::fill() {
  if (!m_menu) return;
  // Deleting an action also takes it out of the menu and the group, so numbering starts again at
  // 0.
  for (QAction* item : m_group->actions()) delete item;
  const auto add = [this](const QString& channel) {
    QAction* item = m_menu->addAction(channel);
    // The group does not hold the new item yet, so its size is the item's index: the third item
    // gets 2.
    item->setObjectName(core::indexedName("M_MapColour", int(m_group->actions().size())));
    item->setCheckable(true);
    item->setData(channel);
    m_group->addAction(item);
    connect(item, &QAction::triggered, this, [this, channel] { choose(channel); });
  };
  // Added first to get index 0, the item setTexts() looks up for its translated text.
  add(QString());
  const logdata::ColumnTable& table = m_session.columns();
  const logdata::LogStore& store = m_session.store();
  // The name is trimmed like the stored setting, because tick() compares the two exactly.
  for (int c = 0; c < table.presentCount(); ++c)
    if (!store.series(c).empty() && !table[c].name.trimmed().isEmpty()) add(table[c].name.trimmed());
  setTexts(*m_menu);
  tick();
}

void MapColourMenu::choose(const QString& channel) {
  core::writeSetting(core::setting::MapColour, channel);
  m_session.setTrackColouring(channel);
}

void MapColourMenu::tick() {
  if (!m_menu) return;
  const QString chosen = m_session.trackColouring();
  // A chosen channel that this log lacks matches no item: nothing is ticked and the choice stays.
  for (QAction* item : m_group->actions()) item->setChecked(item->data().toString() == chosen);
}

void setMapColourMenuTexts(const QObject& root) {
  if (auto* menu = root.findChild<QMenu*>(kMenuName)) setTexts(*menu);
}

}  // namespace views
