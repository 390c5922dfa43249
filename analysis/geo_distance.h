// Great-circle distance between two fixes, and the length of a track of fixes.
#pragma once

namespace analysis {

// Mean radius of the Earth (IUGG), metres.
inline constexpr double kEarthRadiusMetres = 6371008.8;

// Haversine distance in metres between two positions in decimal degrees.
double haversineMetres(double lat1, double lon1, double lat2, double lon2);

// A fix is a row whose longitude and latitude both read non-zero.
inline bool isFix(double lon, double lat) { return lon != 0.0 && lat != 0.0; }

// Running length of a track fed fix by fix (rows without a fix are simply not fed).
class TrackLength {
 public:
  void add(double lat, double lon);
  // Appends a track that followed this one: the step between the two joins them.
  void append(const TrackLength& later);
  double metres() const { return m_metres; }
  bool empty() const { return !m_any; }

 private:
  bool m_any = false;
  double m_firstLat = 0, m_firstLon = 0, m_lastLat = 0, m_lastLon = 0;
  double m_metres = 0;
};

}  // namespace analysis
