// Point notes: a double-click on a row of `Llista` stores a note in the open log's Notes column.
#pragma once

namespace session {
class LogSession;
}  // namespace session

namespace files {

// Asks for the note of `row` (the list's selected row) and stores it in the log file; the open
// log's rows take it at once (the list row and header follow the session). Nothing happens while playback
// runs, without a log file or without a row.
void noteForRow(session::LogSession& session, int row, bool playbackRunning);

}  // namespace files
