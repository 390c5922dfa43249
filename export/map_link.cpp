/*
 * Builds web-map links by putting trimmed coordinates, as text, into a query behind the stored
 * host, which is read again for each link.
 */
#include "map_link.h"

#include "core/settings.h"
#include "core/utilities.h"

namespace exporting {

QString mapHost() {
  QString host = core::readSetting(core::setting::MapHost);
  while (host.endsWith(QLatin1Char('/'))) host.chop(1);
  // A bare host name is taken as a web address.
  if (!host.contains(QLatin1String("://"))) host.prepend(QLatin1String("https://"));
  return host;
}

QString pointLink(const QString& lat, const QString& lon, const QString& height) {
  // One arg() call fills all three places in a single pass, so a percent sign in a value is not
  // taken for a place marker.
  return mapHost() + QStringLiteral("/maps?&q=%1,%2&z=%3&t=h&hl=es")
                         .arg(core::trimBlanks(lat), core::trimBlanks(lon), core::trimBlanks(height));
}

QString spotLink(const QString& lat, const QString& lon) {
  return mapHost() + QStringLiteral("/maps?&q=%1,%2&t=h&hl=es").arg(core::trimBlanks(lat), core::trimBlanks(lon));
}

}  // namespace exporting
