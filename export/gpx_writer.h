// The GPX 1.1 document of a log: one track, one segment, a track point per row with a fix.
#pragma once

#include "export/kml_writer.h"
#include "logdata/column_table.h"
#include "logdata/log_store.h"

#include <QString>

class QIODevice;

namespace exporting {

struct GpxWriteResult {
  bool ok = true;
  qint64 points = 0;  // track points written
};

// The rows of `range` that have a fix, in order: lat and lon as the coordinate reader gives
// them, <ele> from GPS Height (highType 0) or BaroAlt (otherwise) where that channel is present
// and holds a number, <time> in UTC from Date and Time where both are readable. UTF-8, LF ends.
GpxWriteResult writeGpx(QIODevice& out, const QString& logName, const logdata::LogStore& store,
                        const logdata::ColumnTable& table, RowRange range, int highType);

}  // namespace exporting
