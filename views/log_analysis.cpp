#include "log_analysis.h"

namespace views {

void LogAnalysis::reset(const logdata::LogStore& store, const logdata::ColumnTable& table) {
  m_dateColumn = analysis::columnNamed(table, QStringLiteral("Date"));
  m_timeColumn = analysis::columnNamed(table, QStringLiteral("Time"));
  m_times.reset();
  m_timeline.reset();
  refreshLimits(store, table);
}

void LogAnalysis::refreshLimits(const logdata::LogStore& store, const logdata::ColumnTable& table) {
  m_exceedances = analysis::findExceedances(store, analysis::storedLimits(table, store));
}

const analysis::RowTimes& LogAnalysis::times(const logdata::LogStore& store) {
  // A tenth of a second for a million rows: only when the statistics or the readout need them.
  if (!m_times) m_times.emplace(store, m_dateColumn, m_timeColumn);
  return *m_times;
}

const analysis::PlaybackTimeline& LogAnalysis::timeline(const logdata::LogStore& store) {
  if (!m_timeline) m_timeline.emplace(times(store));
  return *m_timeline;
}

}  // namespace views
