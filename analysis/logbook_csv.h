// The logbook as CSV text, the one form the batch command prints and the window exports.
#pragma once

#include "analysis/logbook.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace analysis {

// "." decimals whatever the locale: whole numbers without a fraction, others in the shortest form
// that reads back to the same double; empty for no value.
QByteArray csvNumber(std::optional<double> value);

// Header "log,run,start,duration_s,max_rpm,max_egt,fuel_used,min_ecubat", one line per run (logs
// in the book's order, runs in order, numbered from 1 per log), then the TOTAL line. Lines end in
// LF; a log name holding a comma, quote or line break is quoted. Logs that could not be read have
// no lines here.
QByteArray logbookCsv(const Logbook& book);

}  // namespace analysis

namespace analysis {

struct LogbookCsvRun {
  QByteArray csv;        // as logbookCsv
  QStringList problems;  // one message per log that could not be read, in the interface language
};

// The batch logbook of a folder: buildLogbook on all cores (with the folder's cache when
// useCache; the output is the same either way), then logbookCsv. Call it on the thread that owns
// the settings store only for `problems` (catalog language); the params are passed in.
LogbookCsvRun logbookCsvOfFolder(const QString& folder, const LogbookParams& params, bool useCache = true);

// The message for a log that could not be read, naming its file.
QString logProblemText(const QString& folder, const LogbookEntry& entry);

}  // namespace analysis
