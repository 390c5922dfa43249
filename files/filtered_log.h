// `Reguardar`: saves the rows of the window selection as a new log in the Data folder.
#pragma once

#include "logdata/log_store.h"
#include "platform/progress.h"
#include "session/row_span.h"

#include <QString>

namespace files {

// Writes the header part of `source` and its data rows first..last (both included, counted from
// 0) into `target` through a complete new file; every copied byte is the source's own. Stopped
// through `progress` (*cancelled is then set), it leaves `target` as it was. `lfOnly`: the
// source holds no CR, as its loaded store knows.
bool writeRowRange(const QString& source, bool lfOnly, const QString& target, int first, int last, QString* reason,
                   const platform::ProgressCallback& progress = {}, bool* cancelled = nullptr);

// The command: asks, takes a name, refuses the open log's own file, asks before replacing,
// refuses a file that changed since `store` was read from it, then copies the rows between the
// frames (rounded to whole rows). The new log is not opened.
void saveFilteredLog(const QString& openLogName, const logdata::LogStore& store, const session::FramePositions& frames);

}  // namespace files
