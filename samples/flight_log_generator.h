// Makes believable turbine flight logs in the recorder's file format, of any length.
#pragma once

#include <ostream>
#include <string>

namespace samples {

struct FlightLogOptions {
  int rows = 3600;              // data lines after the header
  unsigned seed = 1;            // same seed, same bytes
  double fieldLat = 41.6175;    // airfield position, decimal degrees (north positive)
  double fieldLon = 1.8625;     // (east positive)
  double fieldElevation = 310;  // metres above sea level, the base of GPS Height
  double sampleSeconds = 0.5;   // time between rows
  int preambleLines = 0;        // lines before the header
};

// The whole log: CR LF line ends, Latin-1 degree signs (byte 0xBA) in the coordinates.
void writeFlightLog(std::ostream& out, const FlightLogOptions& options);
std::string flightLogText(const FlightLogOptions& options);
// Writes the log to a file; false when the file cannot be written.
bool writeFlightLogFile(const std::string& path, const FlightLogOptions& options);

}  // namespace samples
