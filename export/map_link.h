// Web-map links of a point: the service's host (a setting) and its "/maps" query.
#pragma once

#include <QString>

namespace exporting {

// The stored host (scheme and host, no trailing "/"), the default service when none is stored.
QString mapHost();
// The current row's link: latitude, longitude and GPS height, each trimmed.
QString pointLink(const QString& lat, const QString& lon, const QString& height);
// A spot clicked on the map: latitude and longitude, no "z" key.
QString spotLink(const QString& lat, const QString& lon);

}  // namespace exporting
