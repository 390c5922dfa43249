// "Export GPX": the open log's track as a GPX file in the Data folder, and the file writer batch runs share.
#pragma once

#include "export/kml_export.h"

#include <QString>

class QAction;

namespace exporting {

// <Data>/<trimmed log name>.gpx
QString gpxPath(const QString& logName);

struct GpxFileResult {
  bool ok = false;
  QString path;
  QString error;  // for the user, naming the file; empty when ok
  qint64 points = 0;
};

// The document of the job at `path` (height channel from the job's options, "HighType"), written whole
// or not at all: an older file stays until the new one is complete.
GpxFileResult writeGpxFileTo(const QString& path, const ExportJob& job);

// The command: the rows the track button would export, written to gpxPath(), opened with the shell.
void exportGpx(const session::LogSession& log);
// The menu item's caption in the interface language.
QString exportGpxCaption();
void installGpxExport(QAction* item, const session::LogSession& log);

}  // namespace exporting
