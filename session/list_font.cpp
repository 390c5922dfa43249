/*
 * Asks for a fixed-pitch typewriter face at 9 points, so a substitute still keeps columns aligned.
 */
#include "session/list_font.h"

#include <QStringList>

namespace session {

QFont listFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(9);
  return font;
}

}  // namespace session
