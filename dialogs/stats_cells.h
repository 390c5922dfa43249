// The statistics window's texts: its column titles, summary lines and the cells of each row, for
// one log and for two flights compared (numbers with "." in every language).
#pragma once

#include "analysis/flight_comparison.h"
#include "analysis/range_stats.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace dialogs {

// Channel, Count, Min, Max, Mean, First, Last, Last − first; then Flight after Channel for a
// comparison, or the limits' two columns.
QStringList statsTitles(bool comparison, bool withLimits);

// Count, Min, Max, Mean, First, Last, Last − first of a channel; empty figures without values.
QStringList channelCells(const analysis::ChannelStats& channel);

// The summary line above the table, in the interface language (numbers with ".").
QString statsSummary(const analysis::RangeStats& stats);

// The rows of a comparison's table: per channel of the first flight its row, then, when the second
// has it too, the second's row and the difference (second minus first); then the second's other
// channels. Each row: channel, flight (its name, or "Difference"), then channelCells' columns.
std::vector<QStringList> comparisonRows(const analysis::ComparisonStats& stats, const QString& firstName,
                                        const QString& secondName);

// Three lines: each flight's summary after its name, then the difference and the offset.
QString comparisonSummary(const analysis::ComparisonStats& stats, const QString& firstName, const QString& secondName);

}  // namespace dialogs
