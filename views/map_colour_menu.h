// View > Map colour (`M_MapColour`): the plain track, or the track coloured by one of the log's
// channels; the choice is the session's, stored in "Map_Colour".
#pragma once

#include <QObject>
#include <QPointer>

class QActionGroup;
class QMenu;

namespace session {
class LogSession;
}

namespace views {

class MapColourMenu : public QObject {
  Q_OBJECT
 public:
  // Adds the menu at the end of the View menu (nothing without a menu) and gives the session the
  // stored choice.
  MapColourMenu(QMenu* view, session::LogSession& session);
  QMenu* menu() const { return m_menu; }

 private:
  // The items: `M_MapColour(0)` plain, then one per channel of the open log with values to draw.
  void fill();
  void choose(const QString& channel);
  void tick();

  session::LogSession& m_session;
  QPointer<QMenu> m_menu;
  QActionGroup* m_group = nullptr;
};

// The texts of the menu found under `root` in the current language (the channels keep their names).
void setMapColourMenuTexts(const QObject& root);

}  // namespace views
