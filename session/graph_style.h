// How the graph draws the log: its channels overlaid or stacked, and the clock its time axis reads.
#pragma once

namespace session {

enum class GraphMode { Overlaid, Stacked };
enum class TimeAxis { None, Clock, Elapsed };

struct GraphStyle {
  GraphMode mode = GraphMode::Overlaid;
  TimeAxis timeAxis = TimeAxis::None;
  bool operator==(const GraphStyle&) const = default;
};

}  // namespace session
