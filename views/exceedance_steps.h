// "Next exceedance" / "Previous exceedance": the current row to the start of the next or previous
// stretch outside a channel limit.
#pragma once

namespace views {

class LogViewController;

// Selects the row as a click on the list would and keeps it in sight; stays put at the ends
// (returns false when there is no stretch that way).
bool stepToExceedance(LogViewController& views, bool forward);

// Makes `row` the current row as a click on the list would, kept in sight; false outside the rows.
bool goToRow(LogViewController& views, int row);

}  // namespace views
