// The program's command line: a log to open in the window, or a batch command and its arguments.
#pragma once

#include "analysis/flight_alignment.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace app {

// One entry per batch command; batch_runner.cpp holds what each one does.
enum class BatchCommand { None, Kml, Xlsx, Pdf, Png, Gpx, Stats, Logbook, Compare };

// How --compare lines the second log up with the first: --align start|engine|rows:A,B.
struct AlignRequest {
  analysis::AlignBy by = analysis::AlignBy::FirstRow;
  int firstRow = 0;  // rows:A,B: A in the first log (LOG), B in the second (LOG2)
  int secondRow = 0;
};

struct BatchRequest {
  BatchCommand command = BatchCommand::None;
  QString out;        // the file to write (commands with an output)
  QString log;        // the log, read where it lies
  QString secondLog;  // --compare: the log compared with `log`
  AlignRequest align;
  QString folder;               // commands that take a folder
  std::optional<QString> rows;  // "A-B" as given; checked against the log when it is read
  QString what;                 // --what: map, graph, list, all
  QSize size{1600, 900};        // --size for --png
};

struct CommandLine {
  enum class Action { Window, Batch, Exit };
  Action action = Action::Window;
  int exitCode = 0;    // for Exit: 0 after --help/--version, 2 after a usage error
  QString output;      // for Exit: the text to print (stdout for 0, stderr for 2)
  QString openPath;    // for Window: the file to open, or empty
  BatchRequest batch;  // for Batch
};

// True when the raw arguments hold a batch command or --help/--version: the program then needs
// no display. Looked at before the application object exists (it picks the platform).
bool wantsNoDisplay(int argc, char** argv);

// The application object the raw arguments need: no GUI at all (the exports, statistics, logbook,
// --help), a GUI without widgets (the pictures and prints draw), or the window's widgets.
enum class ApplicationKind { Console, Drawing, Widgets };
ApplicationKind applicationKindFor(int argc, char** argv);

// Parses the arguments (the program name first) with QCommandLineParser.
CommandLine parseCommandLine(const QStringList& arguments);

// "A-B" with 0 <= A <= B: the rows A..B; nothing for any other text.
struct RowRangeText {
  int first = 0;
  int last = 0;
};
std::optional<RowRangeText> parseRowRange(const QString& text);

// "start", "engine" or "rows:A,B" (A, B whole numbers); nothing for any other text.
std::optional<AlignRequest> parseAlign(const QString& text);

}  // namespace app
