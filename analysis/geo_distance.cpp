/*
 * Measures steps on a sphere and sums them along a track, keeping the first and last fix beside
 * the sum so that two partial tracks can be joined without their points.
 */
#include "geo_distance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace analysis {

double haversineMetres(double lat1, double lon1, double lat2, double lon2) {
  constexpr double rad = std::numbers::pi / 180.0;
  const double p1 = lat1 * rad;
  const double p2 = lat2 * rad;
  const double sinLat = std::sin((lat2 - lat1) * rad / 2.0);
  const double sinLon = std::sin((lon2 - lon1) * rad / 2.0);
  const double a = sinLat * sinLat + std::cos(p1) * std::cos(p2) * sinLon * sinLon;
  // a may pass 1 by a rounding step for antipodal points; asin would then give NaN.
  return 2.0 * kEarthRadiusMetres * std::asin(std::sqrt(std::min(a, 1.0)));
}

void TrackLength::add(double lat, double lon) {
  // The first fix only sets both ends, so a track of one fix has length 0.
  if (m_any) {
    m_metres += haversineMetres(m_lastLat, m_lastLon, lat, lon);
  } else {
    m_any = true;
    m_firstLat = lat;
    m_firstLon = lon;
  }
  m_lastLat = lat;
  m_lastLon = lon;
}

void TrackLength::append(const TrackLength& later) {
  if (later.empty()) return;
  // An empty track has no last fix; its zeros would be measured from as if they were a position.
  if (empty()) {
    *this = later;
    return;
  }
  m_metres += haversineMetres(m_lastLat, m_lastLon, later.m_firstLat, later.m_firstLon) + later.m_metres;
  m_lastLat = later.m_lastLat;
  m_lastLon = later.m_lastLon;
}

}  // namespace analysis
