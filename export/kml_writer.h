// The KML documents of a log: which rows become mark points, and the points and track documents' text.
#pragma once

#include "logdata/column_table.h"
#include "logdata/log_store.h"
#include "platform/progress.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QIODevice;

namespace core {
struct Options;
}

namespace exporting {

// The export options as the option record holds them, plus the id column's name.
struct KmlSettings {
  std::int16_t markPoints = 1;                            // points document
  std::int16_t trackLines = 0;                            // track document
  std::int16_t namePoints = 0;                            // name the placemarks
  std::int16_t heightLines = 0;                           // extrude
  std::int16_t highType = 0;                              // 0 GPS height, else barometric altitude
  std::int16_t startEnd = 0;                              // START and END names
  std::int16_t exportType = 0;                            // 0 fixed interval, 1 minimum distance, 2 by speed
  std::array<std::int16_t, 6> steps{3, 10, 10, 4, 2, 1};  // fixed, distance, then the four speed bands
  QString idPoint = QStringLiteral(" ");
  // The channel the track document is coloured by, as the map draws it ("Map_Colour"); blank: one line.
  QString trackColour;

  static KmlSettings from(const core::Options& options, const QString& idPoint);
};

enum class KmlKind { Points, Track };
// The document the options choose; the points document, their default, when neither chooses one.
KmlKind kmlKind(const KmlSettings& settings);

// Rows between the first and the last visited, both included.
struct RowRange {
  int first = 0;
  int last = -1;
};

// The row loop's step: the fixed interval for rule 0, else 1. A stored interval below 1 would
// never advance the loop and is taken as 1.
int loopStep(const KmlSettings& settings);

// The column whose trimmed name equals the id setting exactly; -1 when none (always for a blank).
int idColumn(const logdata::ColumnTable& table, const QString& idPoint);

// The mark points of the points document in visiting order, rows without a fix included.
std::vector<int> markRows(const logdata::LogStore& store, const logdata::ColumnTable& table, RowRange range,
                          const KmlSettings& settings);

struct KmlWriteResult {
  bool ok = true;
  qint64 placemarks = 0;   // points document: placemarks written
  qint64 trackPoints = 0;  // track document: coordinates written
  bool cancelled = false;  // stopped through the progress callback (ok is false)
};

// Writes the chosen document as UTF-8 with CR LF line ends.
// `logName` is the open log's name, as it stands.
// `progress` is told how far the rows are and can stop the writing.
KmlWriteResult writeKml(QIODevice& out, const QString& logName, const logdata::LogStore& store,
                        const logdata::ColumnTable& table, RowRange range, const KmlSettings& settings,
                        const platform::ProgressCallback& progress = {});
KmlWriteResult writePointsDocument(QIODevice& out, const QString& logName, const logdata::LogStore& store,
                                   const logdata::ColumnTable& table, RowRange range, const KmlSettings& settings,
                                   const platform::ProgressCallback& progress = {});
KmlWriteResult writeTrackDocument(QIODevice& out, const QString& logName, const logdata::LogStore& store,
                                  RowRange range, const KmlSettings& settings,
                                  const platform::ProgressCallback& progress = {});
// The track document coloured by a column: a style per value band and a folder of lines, one per
// run of points in one band (each run starts on the last point of the one before, so the track
// stays whole). The folder names the channel and its range.
KmlWriteResult writeColouredTrackDocument(QIODevice& out, const QString& logName, const logdata::LogStore& store,
                                          const logdata::ColumnTable& table, int column, RowRange range,
                                          const KmlSettings& settings, const platform::ProgressCallback& progress = {});

// A barometric altitude as the points document writes it: up to 15 significant digits, no
// leading zero before the point (".5"), no blanks.
QString altitudeText(double value);

}  // namespace exporting
