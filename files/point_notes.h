// Point notes: a double-click on a row of `Llista` stores a note in the open log's Notes column.
#pragma once

namespace views {
class LogViewController;
}

namespace exporting {

// Asks for the note of `row` (the list's selected row) and stores it in the log file; the open
// log's rows, the list row and the list header show it at once. Nothing happens while playback
// runs, without a log file or without a row.
void noteForRow(views::LogViewController& views, int row, bool playbackRunning);

}  // namespace exporting
