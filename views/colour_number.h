// Colour numbers as the settings and the column table store them (R + 256 G + 65536 B) and Qt colours.
#pragma once

#include <QColor>
#include <QtGlobal>

namespace views {

inline QColor colourFromNumber(quint32 number) {
  return QColor(int(number & 0xFFu), int((number >> 8) & 0xFFu), int((number >> 16) & 0xFFu));
}

inline quint32 numberFromColour(const QColor& colour) {
  return quint32(colour.red()) + 256u * quint32(colour.green()) + 65536u * quint32(colour.blue());
}

}  // namespace views
