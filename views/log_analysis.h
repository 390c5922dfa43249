// What the flight analysis keeps of the open log: its row times and playback clock (made when
// first asked) and the stretches outside the stored channel limits.
#pragma once

#include "analysis/channel_limits.h"
#include "analysis/playback_timeline.h"
#include "analysis/row_time.h"
#include "logdata/column_table.h"
#include "logdata/log_store.h"

#include <optional>

namespace views {

class LogAnalysis {
 public:
  // New rows: the times and the clock are made again when next asked, the stretches found from
  // the stored limits.
  void reset(const logdata::LogStore& store, const logdata::ColumnTable& table);
  // The stored limits changed: the stretches are found again.
  void refreshLimits(const logdata::LogStore& store, const logdata::ColumnTable& table);
  // Row times of `store`, the rows last given to reset().
  const analysis::RowTimes& times(const logdata::LogStore& store);
  // The clock of real-time playback over those rows.
  const analysis::PlaybackTimeline& timeline(const logdata::LogStore& store);
  const analysis::Exceedances& exceedances() const { return m_exceedances; }

 private:
  int m_dateColumn = -1;
  int m_timeColumn = -1;
  std::optional<analysis::RowTimes> m_times;
  std::optional<analysis::PlaybackTimeline> m_timeline;
  analysis::Exceedances m_exceedances;
};

}  // namespace views
