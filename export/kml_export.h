// `Boto_GM`: the KML export of the open log and the web-map link of its current row; `PintaPunt`.
#pragma once

#include "core/options.h"
#include "export/kml_writer.h"
#include "session/row_span.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace session {
class LogSession;
}  // namespace session

namespace exporting {

// The rows an export covers: the zoom range while zoomed, else window mode's frames (each rounded
// to the nearest row, halves to even), else the whole log; kept inside the log's rows.
RowRange exportRange(int rowCount, const std::optional<session::RowSpan>& zoom,
                     const std::optional<session::FramePositions>& window);
// The same range of the open log, as the session shows it now.
RowRange exportRangeOf(const session::LogSession& log);

// <Data>/<trimmed log name>.kml
QString kmlPath(const QString& logName);

struct KmlFileResult {
  bool ok = false;
  QString path;
  QString error;  // for the user, naming the file; empty when ok
  KmlWriteResult written;
};

// Writes the document to its file, replacing an older one only once the new one is complete.
// Cancelled through `progress`, it leaves no file and the older one as it was.
KmlFileResult writeKmlFile(const QString& logName, const logdata::LogStore& store, const logdata::ColumnTable& table,
                           RowRange range, const KmlSettings& settings,
                           const platform::ProgressCallback& progress = {});

// What an export of the open log takes, as the session shows it now. Copies: the store shares its
// rows, so a reload while the event queue runs cannot pull them away.
struct ExportJob {
  QString logName;
  logdata::LogStore store;
  logdata::ColumnTable table;
  RowRange range;
  core::Options options;  // the session's record: the GPX heights among them
};
ExportJob exportJobOf(const session::LogSession& log);
// The track button's export options: the choices of `options`, the rest from the settings store.
KmlSettings storedKmlSettings(const core::Options& options);
// The document of the job at `path`, written whole or not at all.
KmlFileResult writeKmlFileTo(const QString& path, const ExportJob& job, const KmlSettings& settings,
                             const platform::ProgressCallback& progress = {});

struct KmlCommands {
  session::LogSession* log = nullptr;
  // The settings dialog in its export-only arrangement; returns when it is closed.
  std::function<void()> askExportOptions;
  // The row selected in the list `Llista`, -1 when none.
  std::function<int()> selectedRow;
  // `Boto_GM`(0) track export and (1) point link taken (false while an export runs) or not.
  std::function<void(bool enabled)> enableButtons;
};

// Boto_GM(0): optional options dialog, the file, the shell. A second click while one export runs
// is not taken.
void exportKml(const KmlCommands& commands);
// Boto_GM(1): the selected row in the web map.
void openPointLink(const KmlCommands& commands);
// PintaPunt: the spot the map stored on the item (latitude and longitude).
void openSpotLink(const QStringList& spot);

// A written export opened with the shell under the busy pointer; the user is told when nothing
// could open it (the file stays).
void openExportedFile(const QString& path, const QString& title);

}  // namespace exporting
