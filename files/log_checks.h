// Checks before a command writes from the open log: it has rows, and its file is still the one read.
#pragma once

#include "logdata/log_store.h"

#include <QString>

namespace files {

// The open log has rows to write; otherwise tells the user that nothing was written.
bool hasRowsToWrite(const QString& logName, const logdata::LogStore& store, const QString& title);
// The file at `path` is still the one `store` was read from (same size and modification time);
// otherwise tells the user that it changed on disk and that nothing was written.
bool stillTheLoadedFile(const QString& path, const logdata::LogStore& store, const QString& title);

// Both, for the log named `logName` in the Data folder.
bool openLogWritable(const QString& logName, const logdata::LogStore& store, const QString& title);

}  // namespace files
