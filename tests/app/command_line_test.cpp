/*
 * Feeds argument lists to the command-line parser and checks the action it picks (batch, window or
 * exit), the batch fields and the exit codes. Table-driven cases share the parse helper, which
 * puts a program name in front of the list. Malformed lines must end in exit code 2 with a message
 * free of line breaks. Row ranges and the question whether a display is needed go straight to
 * their own functions, the latter with a raw argv array.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

using app::BatchCommand;
using app::CommandLine;

// Takes the list by value, so prepending leaves the caller's case intact for the failure messages.
// An empty list still reaches the parser as one element, the program name.
CommandLine parse(QStringList arguments) {
  arguments.prepend(QStringLiteral("avelor-viewer"));
  return app::parseCommandLine(arguments);
}

TEST(CommandLine, BatchCommandsAndTheirArguments) {
  struct Case {
    QStringList arguments;
    BatchCommand command;
    QString out, log, what;
    // nullopt means that --rows was not given. Otherwise the text is kept as typed: "3-9" is not
    // split into numbers at this stage.
    std::optional<QString> rows;
    QSize size;
  };
  // The size expected wherever --size is absent, including commands such as --kml that are given
  // no size.
  const QSize standard(1600, 900);
  // The log stands before, between or after the options, and values come both as "--kml o.kml" and
  // as "--xlsx=o.xlsx"; neither choice may change the result.
  const Case cases[] = {
      {{"--kml", "o.kml", "f.txt"}, BatchCommand::Kml, "o.kml", "f.txt", "", std::nullopt, standard},
      {{"f.txt", "--xlsx=o.xlsx", "--rows", "3-9"}, BatchCommand::Xlsx, "o.xlsx", "f.txt", "", "3-9", standard},
      {{"--pdf", "o.pdf", "f.txt", "--what", "all"},
       BatchCommand::Pdf,
       "o.pdf",
       "f.txt",
       "all",
       std::nullopt,
       standard},
      {{"--png", "o.png", "f.txt", "--what", "graph", "--size", "640x480"},
       BatchCommand::Png,
       "o.png",
       "f.txt",
       "graph",
       std::nullopt,
       QSize(640, 480)},
      {{"--gpx", "o.gpx", "--rows", "0-0", "dir/f.txt"}, BatchCommand::Gpx, "o.gpx", "dir/f.txt", "", "0-0", standard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const CommandLine line = parse(c.arguments);
    // ASSERT ends the test here, since the batch fields are worth comparing only for a batch
    // action; the parser's own output says why it chose otherwise.
    ASSERT_EQ(line.action, CommandLine::Action::Batch) << line.output.toStdString();
    EXPECT_EQ(line.batch.command, c.command);
    EXPECT_EQ(line.batch.out, c.out);
    EXPECT_EQ(line.batch.log, c.log);
    EXPECT_EQ(line.batch.what, c.what);
    EXPECT_EQ(line.batch.rows, c.rows);
    EXPECT_EQ(line.batch.size, c.size);
  }
}

TEST(CommandLine, WindowHelpVersionAndUsageErrors) {
  EXPECT_EQ(parse({}).action, CommandLine::Action::Window);
  EXPECT_TRUE(parse({}).openPath.isEmpty());
  EXPECT_EQ(parse({"My Log.txt"}).openPath, "My Log.txt");
  for (const char* option : {"--help", "-h", "--version"}) {
    const CommandLine line = parse({option});
    EXPECT_EQ(line.action, CommandLine::Action::Exit) << option;
    EXPECT_EQ(line.exitCode, 0) << option;
  }
  // In order: two logs, --what with no command, a zero width, a wrong size separator, a repeated
  // command and a command without its value.
  for (const QStringList& wrong : {QStringList{"a.txt", "b.txt"}, QStringList{"--what", "map", "f.txt"},
                                   QStringList{"--png", "o.png", "f.txt", "--what", "map", "--size", "0x10"},
                                   QStringList{"--png", "o.png", "f.txt", "--what", "map", "--size", "10*10"},
                                   QStringList{"--kml", "a", "--kml", "b", "f.txt"}, QStringList{"--kml"}}) {
    const CommandLine line = parse(wrong);
    EXPECT_EQ(line.action, CommandLine::Action::Exit) << wrong.join(' ').toStdString();
    EXPECT_EQ(line.exitCode, 2) << wrong.join(' ').toStdString();
    EXPECT_FALSE(line.output.contains('\n')) << line.output.toStdString();
  }
}

TEST(CommandLine, RowRanges) {
  struct Case {
    const char* text;
    std::optional<std::pair<int, int>> rows;
  };
  // Equal ends are a valid range and blanks around the numbers are ignored. Reversed or negative
  // ends, a missing end, fractions and a number beyond a 32-bit int give nullopt.
  const Case cases[] = {{"0-0", std::pair{0, 0}},
                        {"10-2000", std::pair{10, 2000}},
                        {" 3 - 7 ", std::pair{3, 7}},
                        {"7-3", std::nullopt},
                        {"-1-5", std::nullopt},
                        {"1-", std::nullopt},
                        {"a-b", std::nullopt},
                        {"5", std::nullopt},
                        {"1.5-3", std::nullopt},
                        {"0-99999999999", std::nullopt},
                        {"", std::nullopt}};
  for (const Case& c : cases) {
    const auto parsed = app::parseRowRange(QLatin1String(c.text));
    // Once both sides agree on having a value, a parsed range guarantees that c.rows can be
    // dereferenced below.
    ASSERT_EQ(parsed.has_value(), c.rows.has_value()) << c.text;
    if (parsed) {
      EXPECT_EQ(parsed->first, c.rows->first) << c.text;
      EXPECT_EQ(parsed->last, c.rows->second) << c.text;
    }
  }
}

TEST(CommandLine, CompareTakesTheSecondLogAndAnAlignment) {
  using analysis::AlignBy;
  struct Case {
    QStringList arguments;
    AlignBy by;
    // Both stay 0 unless the alignment is given as rows: "rows:12,3400" yields 12 for the first
    // log and 3400 for the second.
    int firstRow, secondRow;
    std::optional<QString> rows;
  };
  const Case cases[] = {
      {{"--compare", "b.txt", "a.txt"}, AlignBy::FirstRow, 0, 0, std::nullopt},
      {{"a.txt", "--compare=b.txt", "--align", "start", "--rows", "5-9"}, AlignBy::FirstRow, 0, 0, "5-9"},
      {{"--compare", "b.txt", "a.txt", "--align=engine"}, AlignBy::EngineStart, 0, 0, std::nullopt},
      {{"--compare", "b.txt", "a.txt", "--align", "rows:12,3400"}, AlignBy::PickedRows, 12, 3400, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const CommandLine line = parse(c.arguments);
    ASSERT_EQ(line.action, CommandLine::Action::Batch) << line.output.toStdString();
    EXPECT_EQ(line.batch.command, BatchCommand::Compare);
    EXPECT_EQ(line.batch.log, "a.txt");
    EXPECT_EQ(line.batch.secondLog, "b.txt");
    // Comparing takes no output path: the value after --compare is the second log, and the bare
    // argument is the first.
    EXPECT_TRUE(line.batch.out.isEmpty());
    EXPECT_EQ(line.batch.align.by, c.by);
    EXPECT_EQ(line.batch.align.firstRow, c.firstRow);
    EXPECT_EQ(line.batch.align.secondRow, c.secondRow);
    EXPECT_EQ(line.batch.rows, c.rows);
  }
  for (const QStringList& wrong :
       {QStringList{"--compare", "b.txt"}, QStringList{"--compare", "b.txt", "a.txt", "c.txt"},
        QStringList{"--compare", "", "a.txt"}, QStringList{"--stats", "a.txt", "--align", "start"},
        QStringList{"a.txt", "--align", "engine"}, QStringList{"--compare", "b.txt", "a.txt", "--align", "end"},
        QStringList{"--compare", "b.txt", "a.txt", "--align", "rows:1"},
        QStringList{"--compare", "b.txt", "a.txt", "--align", "rows:1,-2"},
        QStringList{"--compare", "b.txt", "a.txt", "--align", "rows:1,2,3"},
        QStringList{"--compare", "b.txt", "a.txt", "--align", "Engine"},
        QStringList{"--compare", "b.txt", "a.txt", "--align", "start", "--align", "engine"},
        QStringList{"--compare", "b.txt", "a.txt", "--what", "map"},
        QStringList{"--compare", "b.txt", "--stats", "a.txt"}}) {
    // The refused lines lack the first log, add a third, leave the second path empty, use --align
    // without --compare, repeat it, or mix in --what or another command. Alignment words are
    // case-sensitive, so "Engine" fails, and rows: needs exactly two non-negative numbers.
    const CommandLine line = parse(wrong);
    EXPECT_EQ(line.action, CommandLine::Action::Exit) << wrong.join(' ').toStdString();
    EXPECT_EQ(line.exitCode, 2) << wrong.join(' ').toStdString();
    EXPECT_FALSE(line.output.contains('\n')) << line.output.toStdString();
  }
}

TEST(CommandLine, OnlyTheWindowWithAPathNeedsADisplay) {
  struct Case {
    std::vector<const char*> argv;
    bool noDisplay;
  };
  // A bare start and a lone log open the window, also with Qt's own -platform and its value in
  // front. Batch commands, help, version and an unknown option finish without one.
  const Case cases[] = {{{"v"}, false},
                        {{"v", "log.txt"}, false},
                        {{"v", "-platform", "xcb", "log.txt"}, false},
                        {{"v", "--kml", "o", "f"}, true},
                        {{"v", "--gpx=o", "f"}, true},
                        {{"v", "--help"}, true},
                        {{"v", "-v"}, true},
                        {{"v", "--nonsense"}, true}};
  for (const Case& c : cases) {
    std::vector<char*> argv;
    // The function takes char** as main does, hence the cast; these are string literals, so it
    // must not write through them.
    for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
    EXPECT_EQ(app::wantsNoDisplay(int(argv.size()), argv.data()), c.noDisplay) << c.argv.back();
  }
}

}  // namespace
