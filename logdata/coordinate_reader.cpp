#include "coordinate_reader.h"

#include "field_scan.h"

#include <QByteArray>

namespace logdata {

double coordinateDegrees(QStringView field) {
  // Characters beyond Latin-1 become a byte that is neither a digit nor a degree sign.
  QByteArray bytes(field.size(), Qt::Uninitialized);
  for (qsizetype k = 0; k < field.size(); ++k) {
    const char16_t u = field[k].unicode();
    bytes[k] = static_cast<char>(u < 256 ? u : 0x1A);
  }
  return scan::coordinate({bytes.constData(), bytes.constData() + bytes.size()});
}

QString degreesText(double degrees) { return core::shortestDecimal(degrees); }

QString coordinateText(QStringView field, char axis) {
  switch (axis) {
    case 'X':
    case 'Y': return degreesText(coordinateDegrees(field));
    case 'Z': return core::shortestDecimal(core::roundHalfEven(core::leadingNumber(field)));
    default: return QStringLiteral("0");
  }
}

}  // namespace logdata
