// The loader's messages for the user, in the interface language (`Options::language`).
#pragma once

#include "log_loader.h"

#include <QString>
#include <QStringList>

namespace logdata {

// The message of a failed load, naming the file; `reason` is the system's reason where known.
QString loadErrorText(LoadError error, const QString& fileName, const QString& reason = {});
// The message of a warning about a line of the file.
QString warningText(LoadWarning::Kind kind, qint64 line);
// What a load noticed: the first warning with how many more there were (empty without any), and
// every kept warning one per line, then how many more there were when not all were kept.
QString warningSummary(const LoadResult& result);
QStringList warningLines(const LoadResult& result);

}  // namespace logdata
