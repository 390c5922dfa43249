// A generated flight south of the equator and west of Greenwich, after lines of recorder text:
// the readback tests' log with S and W coordinates.
#pragma once

#include "flight_log_generator.h"

namespace testing_env {

inline samples::FlightLogOptions southWestFlight() {
  samples::FlightLogOptions south;
  south.rows = 2500;
  south.seed = 7;
  south.fieldLat = -33.4489;
  south.fieldLon = -70.6693;
  south.preambleLines = 3;
  return south;
}

}  // namespace testing_env
