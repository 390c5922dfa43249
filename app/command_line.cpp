/*
 * Turns the program's arguments into one of three outcomes: a path for the window, a batch
 * request, or a text with an exit code. They are read twice. A plain scan of argv settles which
 * kind of application object to build, before one exists; parseCommandLine then builds the
 * CommandLine with QCommandLineParser. That second reading follows the kCommands table: its rows
 * become parser options, and the chosen command's row decides which positional arguments and extra
 * options are accepted. No file is opened here, so paths and row numbers are not checked against
 * the disk or a log.
 */
#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <array>
#include <limits>
#include <vector>
#include <string_view>

namespace app {

namespace {

// Log demands exactly one positional argument and permits --rows; OptionalFolder accepts none or
// one and refuses --rows.
enum class Positional { Log, OptionalFolder };

// What the command option's own value is.
enum class OptionValue { None, Output, SecondLog };

// What a batch command takes. A new command is one line here and one function in batch_runner.cpp.
struct CommandSpec {
  BatchCommand command;
  const char* option;
  OptionValue value;
  // Must agree with `value`: without a name the parser treats the option as a plain switch, so an
  // Output or SecondLog row would always end in the "needs" error.
  const char* valueName;  // the option's value (the output file, the second log), nullptr for a plain switch
  Positional positional;
  // Split at '|' for the check and shown unchanged in the usage error, so the text must read well
  // as it is. A command that has this list cannot run without --what.
  const char* whats;  // the values --what takes ("a|b"), nullptr when it takes none
  bool size;          // takes --size
  const char* help;
};

// parseCommandLine walks the rows by index beside its own list of parser options. The row order
// also sets the order in --help and which command is named first when two are given.
constexpr std::array kCommands{
    CommandSpec{BatchCommand::Kml, "kml", OptionValue::Output, "OUT", Positional::Log, nullptr, false,
                "Write the track button's KML document of LOG to OUT (the stored export options)."},
    CommandSpec{BatchCommand::Xlsx, "xlsx", OptionValue::Output, "OUT", Positional::Log, nullptr, false,
                "Write the workbook of File > Export log of LOG to OUT."},
    CommandSpec{BatchCommand::Pdf, "pdf", OptionValue::Output, "OUT", Positional::Log, "map|graph|list|all", false,
                "Print the --what pages of LOG to the PDF file OUT (all: map, graph and list in one file)."},
    CommandSpec{BatchCommand::Png, "png", OptionValue::Output, "OUT", Positional::Log, "map|graph", true,
                "Draw the --what panel of LOG as the screen shows it into the PNG file OUT."},
    CommandSpec{BatchCommand::Gpx, "gpx", OptionValue::Output, "OUT", Positional::Log, nullptr, false,
                "Write the track of LOG as a GPX 1.1 file to OUT."},
    CommandSpec{BatchCommand::Stats, "stats", OptionValue::None, nullptr, Positional::Log, nullptr, false,
                "Print the statistics of LOG (or of its --rows) as one JSON object."},
    CommandSpec{BatchCommand::Logbook, "logbook", OptionValue::None, nullptr, Positional::OptionalFolder, nullptr,
                false, "Print the engine logbook of the logs in FOLDER (default: the Data folder) as CSV."},
    CommandSpec{BatchCommand::Compare, "compare", OptionValue::SecondLog, "LOG2", Positional::Log, nullptr, false,
                "Print the statistics of LOG (or of its --rows) and of the rows of LOG2 lined up with them "
                "(--align), and their difference (LOG2 minus LOG), as one JSON object."},
};

// Wraps a reason as an Exit result with status 2, the same number as kBatchUsage. Callers return
// it at once, so one run reports one problem.
CommandLine usageError(const QString& reason) {
  CommandLine line;
  line.action = CommandLine::Action::Exit;
  line.exitCode = 2;
  line.output = QStringLiteral("avelor-viewer: %1 (see --help)").arg(reason);
  return line;
}

// Accepts digits alone: a sign, a space or an empty text gives nothing, while leading zeros pass
// ("007" is 7). Callers rely on this to get numbers that are never negative.
std::optional<int> wholeNumber(QStringView text) {
  if (text.isEmpty() || text.size() > 10) return std::nullopt;
  int value = 0;
  for (const QChar ch : text) {
    // Compares with '0' to '9' because QChar::isDigit would also accept digits of other scripts,
    // for which the subtraction below gives wrong values.
    if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
    // Computed in 64 bits so that the limit is tested before narrowing: for "2147483648" the last
    // step gives 214748364 * 10 + 8, one past the largest int, and the text is refused.
    const qint64 next = qint64(value) * 10 + (ch.unicode() - '0');
    if (next > std::numeric_limits<int>::max()) return std::nullopt;
    value = int(next);
  }
  return value;
}

// Splits at the first x, small or capital. "1600x900" is cut at index 4 into 1600 and 900;
// "1600x900x2" fails because "900x2" is not a whole number, and "x900" because its left part is
// empty.
std::optional<QSize> parseSize(const QString& text) {
  const qsizetype x = text.indexOf(QLatin1Char('x'), 0, Qt::CaseInsensitive);
  if (x < 0) return std::nullopt;
  const std::optional<int> w = wholeNumber(QStringView(text).left(x));
  const std::optional<int> h = wholeNumber(QStringView(text).mid(x + 1));
  // Past 16384 pixels a side the image would not fit in memory sensibly.
  if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) return std::nullopt;
  return QSize(*w, *h);
}

}  // namespace

// The words must match exactly, in lower case and without spaces. "rows:12,30" loses its
// five-character prefix, is cut at the comma and gives PickedRows with 12 and 30. The two rows
// belong to different logs, so neither has to be the smaller.
std::optional<AlignRequest> parseAlign(const QString& text) {
  if (text == QLatin1String("start")) return AlignRequest{analysis::AlignBy::FirstRow};
  if (text == QLatin1String("engine")) return AlignRequest{analysis::AlignBy::EngineStart};
  if (!text.startsWith(QLatin1String("rows:"))) return std::nullopt;
  const QStringView rows = QStringView(text).mid(5);
  const qsizetype comma = rows.indexOf(QLatin1Char(','));
  if (comma < 0) return std::nullopt;
  const std::optional<int> a = wholeNumber(rows.left(comma));
  const std::optional<int> b = wholeNumber(rows.mid(comma + 1));
  if (!a || !b) return std::nullopt;
  return AlignRequest{analysis::AlignBy::PickedRows, *a, *b};
}

// Cuts at the first dash, so "-5-9" has an empty left part and is refused. Spaces around the text
// and the dash are allowed: "10 - 25" gives 10 and 25. Both ends count, so "3-3" is one row.
std::optional<RowRangeText> parseRowRange(const QString& text) {
  const QString t = text.trimmed();
  const qsizetype dash = t.indexOf(QLatin1Char('-'));
  if (dash < 0) return std::nullopt;
  const std::optional<int> a = wholeNumber(QStringView(t).left(dash).trimmed());
  const std::optional<int> b = wholeNumber(QStringView(t).mid(dash + 1).trimmed());
  if (!a || !b || *a > *b) return std::nullopt;
  return RowRangeText{*a, *b};
}

// Works on raw argv, where the toolkit's own options are still present and have to be recognised
// by name. One option outside the list is enough: "--pdf=a.pdf" is reduced to "pdf" and returns
// true, while "-style fusion" is passed over, since "fusion" has no dash. A lone "-" counts as a
// path.
bool wantsNoDisplay(int argc, char** argv) {
  // The window takes nothing but PATH (and the toolkit's own options): any other option is a batch
  // command, --help, --version or a usage error, none of which shows a window.
  static const char* const kToolkitOptions[] = {"platform",        "platformpluginpath",
                                                "platformtheme",   "plugin",
                                                "qwindowgeometry", "geometry",
                                                "qwindowtitle",    "title",
                                                "qwindowicon",     "icon",
                                                "display",         "name",
                                                "reverse",         "style",
                                                "stylesheet",      "session",
                                                "widgetcount",     "nograb",
                                                "dograb",          "sync",
                                                "qmljsdebugger"};
  for (int i = 1; i < argc; ++i) {
    std::string_view arg(argv[i]);
    // What follows "--" is positional, so a log whose name starts with a dash does not turn the
    // window off.
    if (arg == "--") break;
    if (arg.size() < 2 || arg[0] != '-') continue;
    // Qt takes its own options with one dash or two, so both forms are reduced to the bare name.
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    // Without '=' find returns npos, and substr then keeps the whole name.
    arg = arg.substr(0, arg.find('='));
    bool toolkit = false;
    for (const char* o : kToolkitOptions) toolkit = toolkit || arg == o;
    if (!toolkit) return true;
  }
  return false;
}

// Only --png and --pdf lead to Drawing; other batch commands, --help and mistyped options get
// Console. A single-dash "-png" is not matched, because the parser reads it as the short options
// p, n and g and reports an error, which needs no drawing.
ApplicationKind applicationKindFor(int argc, char** argv) {
  if (!wantsNoDisplay(argc, argv)) return ApplicationKind::Widgets;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg(argv[i]);
    if (arg == "--") break;
    arg = arg.substr(0, arg.find('='));
    if (arg == "--png" || arg == "--pdf") return ApplicationKind::Drawing;
  }
  return ApplicationKind::Console;
}

// The checks run in a fixed order: parser errors, --help, --version, the choice of command,
// repeated options, then what that command accepts. The first one that applies decides the result.
CommandLine parseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Viewer of Avelor flight logs. With PATH the window opens that log; with a batch command the "
                     "program writes the file and exits without a window."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  // Kept parallel to kCommands: entry i belongs to row i, which the search for the chosen command
  // depends on.
  std::vector<QCommandLineOption> commandOptions;
  for (const CommandSpec& c : kCommands) {
    commandOptions.emplace_back(QString::fromLatin1(c.option), QString::fromLatin1(c.help));
    if (c.valueName) commandOptions.back().setValueName(QString::fromLatin1(c.valueName));
    parser.addOption(commandOptions.back());
  }
  const QCommandLineOption rows(QStringLiteral("rows"),
                                QStringLiteral("The rows A-B (0-based, both included) as the window selection."),
                                QStringLiteral("A-B"));
  const QCommandLineOption what(QStringLiteral("what"), QStringLiteral("The view: map, graph, list or all."),
                                QStringLiteral("VIEW"));
  const QCommandLineOption size(QStringLiteral("size"),
                                QStringLiteral("The picture's size in pixels for --png (default 1600x900)."),
                                QStringLiteral("WxH"));
  const QCommandLineOption align(
      QStringLiteral("align"),
      QStringLiteral("How --compare lines LOG2 up with LOG: start (the first timed rows, the default), engine "
                     "(the first rows with RPM at the logbook's threshold) or rows:A,B (row A of LOG with row B "
                     "of LOG2)."),
      QStringLiteral("WAY"));
  parser.addOption(rows);
  parser.addOption(what);
  parser.addOption(size);
  parser.addOption(align);
  parser.addPositionalArgument(
      QStringLiteral("PATH"),
      QStringLiteral("The log to open, the LOG a batch command reads, or the logbook's FOLDER."),
      QStringLiteral("[PATH | LOG | FOLDER]"));

  // parse() reports failure to the caller, whereas process() would print and end the program
  // itself. An unknown option therefore wins even over --help.
  if (!parser.parse(arguments)) return usageError(parser.errorText());
  if (parser.isSet(help)) {
    CommandLine line;
    line.action = CommandLine::Action::Exit;
    line.output = parser.helpText();
    return line;
  }
  if (parser.isSet(version)) {
    CommandLine line;
    line.action = CommandLine::Action::Exit;
    line.output =
        QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
    return line;
  }

  const CommandSpec* chosen = nullptr;
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    if (!parser.isSet(commandOptions[i])) continue;
    // The message follows the table, not the typing order: "--gpx b --kml a" still names --kml
    // first.
    if (chosen)
      return usageError(QStringLiteral("--%1 and --%2 cannot be given together")
                            .arg(QLatin1String(chosen->option), QLatin1String(kCommands[i].option)));
    if (parser.values(commandOptions[i]).size() > 1)
      return usageError(QStringLiteral("--%1 is given more than once").arg(QLatin1String(kCommands[i].option)));
    chosen = &kCommands[i];
  }
  // A second value would silently win over the first.
  for (const QCommandLineOption* o : {&rows, &what, &size, &align})
    if (parser.values(*o).size() > 1)
      return usageError(QStringLiteral("--%1 is given more than once").arg(o->names().front()));
  const QStringList positional = parser.positionalArguments();

  // Window case. The four extra options are refused rather than ignored, so a forgotten command
  // does not quietly open a window.
  if (!chosen) {
    for (const QCommandLineOption* o : {&rows, &what, &size, &align})
      if (parser.isSet(*o)) return usageError(QStringLiteral("--%1 needs a batch command").arg(o->names().front()));
    if (positional.size() > 1) return usageError(QStringLiteral("only one log can be opened"));
    CommandLine line;
    line.openPath = positional.isEmpty() ? QString() : positional.front();
    return line;
  }

  CommandLine line;
  line.action = CommandLine::Action::Batch;
  // A reference into `line`, so what is filled in below is returned with it.
  BatchRequest& request = line.batch;
  request.command = chosen->command;
  const QString name = QStringLiteral("--") + QLatin1String(chosen->option);
  if (chosen->value == OptionValue::Output) {
    request.out = parser.value(QString::fromLatin1(chosen->option));
    // The parser only insists that a value is present; an empty one, as in --kml "", gets past it
    // and is stopped here.
    if (request.out.isEmpty()) return usageError(QStringLiteral("%1 needs an output file").arg(name));
  } else if (chosen->value == OptionValue::SecondLog) {
    request.secondLog = parser.value(QString::fromLatin1(chosen->option));
    if (request.secondLog.isEmpty()) return usageError(QStringLiteral("%1 needs a second log LOG2").arg(name));
  }
  if (chosen->positional == Positional::Log) {
    if (positional.size() != 1) return usageError(QStringLiteral("%1 needs one LOG").arg(name));
    request.log = positional.front();
  } else {
    if (positional.size() > 1) return usageError(QStringLiteral("%1 takes at most one FOLDER").arg(name));
    if (!positional.isEmpty()) request.folder = positional.front();
  }
  if (parser.isSet(rows)) {
    if (chosen->positional != Positional::Log) return usageError(QStringLiteral("%1 takes no --rows").arg(name));
    // Stored without parsing, so a malformed range is not noticed at this point.
    request.rows = parser.value(rows);
  }
  if (chosen->whats) {
    const QStringList allowed = QString::fromLatin1(chosen->whats).split(QLatin1Char('|'));
    // A missing --what gives an empty text, which is not in the list, so one test covers both a
    // missing and a wrong view: --png with "list" answers "--png needs --what map|graph".
    request.what = parser.value(what);
    if (!allowed.contains(request.what))
      return usageError(QStringLiteral("%1 needs --what %2").arg(name, QLatin1String(chosen->whats)));
  } else if (parser.isSet(what)) {
    return usageError(QStringLiteral("%1 takes no --what").arg(name));
  }
  if (parser.isSet(align)) {
    // Without --align the request keeps its default, FirstRow, the same as "start".
    if (chosen->command != BatchCommand::Compare) return usageError(QStringLiteral("%1 takes no --align").arg(name));
    const std::optional<AlignRequest> parsed = parseAlign(parser.value(align));
    if (!parsed) return usageError(QStringLiteral("--align needs start, engine or rows:A,B"));
    request.align = *parsed;
  }
  if (parser.isSet(size)) {
    if (!chosen->size) return usageError(QStringLiteral("%1 takes no --size").arg(name));
    const std::optional<QSize> parsed = parseSize(parser.value(size));
    if (!parsed) return usageError(QStringLiteral("--size needs WxH, for example 1600x900"));
    request.size = *parsed;
  }
  return line;
}

}  // namespace app
