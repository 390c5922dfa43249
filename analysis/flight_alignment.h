// How a second flight lines up with the first in time: one offset between the logs' own clocks.
#pragma once

#include "analysis/row_time.h"

#include <optional>
#include <vector>

namespace logdata {
class LogStore;
class ColumnTable;
}  // namespace logdata

namespace analysis {

// What the two flights are lined up by.
enum class AlignBy {
  FirstRow,     // the first row with a readable time of each
  EngineStart,  // the first row of each whose RPM reaches the logbook's threshold
  PickedRows,   // a row picked in each (the current rows when aligning)
};

// A log's row times made fine enough to line rows up one by one: recorders stamp whole seconds
// and write several rows in each, so the rows that share a stamp are spread evenly over the
// second it starts (or up to the next stamp when that comes sooner). Rows in time order find the
// row nearest to any time, also where the clock stepped back.
class FlightClock {
 public:
  FlightClock() = default;
  explicit FlightClock(const RowTimes& times);

  // The row's time on this clock; NaN without a readable time.
  double time(int row) const;
  bool has(int row) const;
  // The row whose time is nearest to `seconds` (the earlier one on a tie); -1 when no row has a
  // readable time.
  int nearestRow(double seconds) const;
  // The same as a place in the time order (-1 when no row has a time), and back.
  int nearestPlace(double seconds) const;
  int rows() const { return static_cast<int>(m_time.size()); }      // timed or not
  int places() const { return static_cast<int>(m_byTime.size()); }  // timed rows
  int rowAt(int place) const { return m_byTime[std::size_t(place)]; }
  double timeAt(int place) const { return m_time[std::size_t(rowAt(place))]; }

 private:
  std::vector<double> m_time;  // per row
  // Timed rows, by time then row; their times are read through m_time (a copy in this order would
  // cost 8 bytes a row, twice over with two big logs open).
  std::vector<int> m_byTime;
};

// The first row with a readable time; -1 when none has one.
int firstTimedRow(const RowTimes& times);
// The first row with a readable time whose "RPM" field holds a value at or above `rpmThreshold`
// (a blank field holds none, as in the logbook); -1 when the log has no RPM column or no such row.
int engineStartRow(const logdata::LogStore& store, const logdata::ColumnTable& table, const RowTimes& times,
                   double rpmThreshold);

// Seconds to add to a time on the first log's clock to reach the time on the second's that
// lines up with it: time of `secondRow` minus time of `firstRow`; nullopt when either has no
// readable time.
std::optional<double> offsetBetween(const FlightClock& first, int firstRow, const FlightClock& second, int secondRow);

// The row of the second log lined up with row `firstRow` of the first at `offsetSeconds`; -1
// when the first row has no readable time or the second log no timed row.
int alignedRow(const FlightClock& first, int firstRow, const FlightClock& second, double offsetSeconds);

// The offset moved by `rows` rows of the second log (Alt+Left / Alt+Right): the second row
// lined up with `firstRow` becomes the one `rows` further in its time order (kept inside the
// log). The offset stays when nothing lines up.
double nudgedOffset(const FlightClock& first, int firstRow, const FlightClock& second, double offsetSeconds, int rows);

}  // namespace analysis
