// Why two flights cannot be compared, in the interface language, for the window and the batch commands.
#pragma once

#include "analysis/flight_alignment.h"

#include <QString>

namespace analysis {

// The flight `log` (its name as shown) has no row to line up at: no readable time at all, no
// engine start at `rpmThreshold`, or no readable time at the picked row.
QString noAlignmentRowMessage(AlignBy by, const QString& log, int pickedRow, double rpmThreshold);
// No row of `secondLog` lines up with rows firstRow..lastRow of `firstLog`.
QString nothingLinesUpMessage(const QString& secondLog, const QString& firstLog, int firstRow, int lastRow);

}  // namespace analysis
