// Small logs read into a store with their row times and clock, for the alignment and comparison tests.
#pragma once

#include "analysis/flight_comparison.h"
#include "analysis/row_time.h"
#include "logdata/log_loader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace flighttest {

struct Flight {
  logdata::ColumnTable table;
  logdata::LoadResult load;
  analysis::RowTimes times;
  analysis::FlightClock clock;
  analysis::FlightView view() const { return {load.store, table, times, clock}; }
};

inline std::unique_ptr<Flight> flightOf(const QByteArray& bytes) {
  auto f = std::make_unique<Flight>();
  f->load = logdata::loadLogBytes(bytes, f->table, QStringLiteral("t"));
  EXPECT_TRUE(f->load.ok);
  f->times = analysis::rowTimesOf(f->load.store, f->table);
  f->clock = analysis::FlightClock(f->times);
  return f;
}

// A header line and its rows, each ended with CR LF.
inline std::unique_ptr<Flight> flightOf(const QByteArray& header, std::initializer_list<const char*> rows) {
  QByteArray bytes = header + "\r\n";
  for (const char* row : rows) bytes += QByteArray(row) + "\r\n";
  return flightOf(bytes);
}

// Rows at these times ("HH:MM:SS" on 18/07/16, or "DD/MM/YY,HH:MM:SS"), RPM 0.
inline std::unique_ptr<Flight> timesOnly(std::initializer_list<const char*> stamps) {
  QByteArray bytes = "Date,Time,RPM\r\n";
  for (const char* s : stamps) bytes += (QByteArray(s).contains(',') ? QByteArray() : "18/07/16,") + s + ",0\r\n";
  return flightOf(bytes);
}

}  // namespace flighttest
