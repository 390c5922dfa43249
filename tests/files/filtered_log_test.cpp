/*
 * Drives the save of the rows between two frames through the real window: the fixture opens a log
 * of 400 rows, turns the frames on and places them, and a test then queues its answers and clicks
 * the button. The prompts come in a fixed order, first the question, then the name, then a replace
 * question if that log exists, so answers must be queued in that order before save(). Results are
 * judged by the bytes in the data folder and by the recorded prompts.
 */
#include "flight_log_generator.h"
#include "notes_window_fixture.h"
#include "views/log_view_controller.h"
#include "views/window_mode.h"
#include "read_only_folder.h"

#include <QAbstractButton>
#include <vector>

namespace {

using exporttest::readBytes;
using platform::Answer;

// Byte offsets where each line of a CR LF file starts, plus the size.
std::vector<qsizetype> lineStarts(const QByteArray& bytes) {
  std::vector<qsizetype> starts{0};
  for (qsizetype i = bytes.indexOf("\r\n"); i >= 0; i = bytes.indexOf("\r\n", i + 2)) starts.push_back(i + 2);
  if (starts.back() != bytes.size()) starts.push_back(bytes.size());
  return starts;
}

class FilteredLogTest : public exporttest::OpenLogTest {
 protected:
  FilteredLogTest() {
    // One preamble line and the header make a header part of two lines; sourceRows() counts on
    // that number.
    samples::FlightLogOptions options;
    options.rows = 400;
    options.preambleLines = 1;
    source = QByteArray::fromStdString(samples::flightLogText(options));
    open("Flight", source);
    QTest::mouseClick(widget<QAbstractButton>("Enfinestrar(1)"), Qt::LeftButton);
    // Halves go to the even row: 99.5 is row 100, 200.5 is row 200.
    window.logViews()->windowMode()->placeFrames({99.5, 200.5});
    // Drops what the setup may have recorded, so that index 0 is the first prompt of the save
    // itself.
    prompts().clear();
  }
  void save() { widget<QAbstractButton>("Reguardar")->click(); }
  // The header part (preamble and header line) and data rows first..last of the source.
  QByteArray sourceRows(int first, int last) {
    const std::vector<qsizetype> starts = lineStarts(source);
    // Row r is line r + 2, and the cut ends where the line after the last row starts: rows 100 to
    // 200 span starts[102] to starts[203].
    return source.left(starts[2]) + source.mid(starts[2 + first], starts[3 + last] - starts[2 + first]);
  }
  QByteArray source;
};

TEST_F(FilteredLogTest, SavesTheHeaderPartAndTheRowsBetweenTheFramesWithoutOpeningThem) {
  prompts().queueAnswer(Answer::Yes);
  // The blanks around the name are trimmed, so the log is saved as "Part".
  prompts().queueInput(QStringLiteral(" Part "));
  save();
  expectAsk(0, "New log with filtered Data?", "Create new log", Answer::Yes);
  expectInput(1, "Input NAME", "Create new log", "");
  EXPECT_EQ(calls().size(), 2u);
  const QByteArray written = readBytes(dataLog("Part"));
  EXPECT_EQ(written, sourceRows(100, 200));
  EXPECT_EQ(lineStarts(written).size() - 1, 2u + 101u);
  // The new log is only written: the window stays on the log it was cut from.
  EXPECT_EQ(openName(), "Flight");
  EXPECT_EQ(readBytes(dataLog("Flight")), source);
}

TEST_F(FilteredLogTest, NoCancelAndEmptyNamesSaveNothing) {
  struct Case {
    std::optional<Answer> answer;
    std::optional<QString> name;
  };
  // A missing name stands for a cancelled name box, which must end like an empty or blank name: no
  // file and no message.
  const Case cases[] = {
      {Answer::No, {}}, {Answer::Yes, std::nullopt}, {Answer::Yes, QString()}, {Answer::Yes, QStringLiteral("   ")}};
  for (const Case& c : cases) {
    prompts().clear();
    if (c.answer) prompts().queueAnswer(*c.answer);
    // After No the save must end before the name box, so no name is queued for that case.
    if (c.answer == Answer::Yes) prompts().queueInput(c.name);
    save();
    EXPECT_FALSE(anyMessage());
    EXPECT_EQ(dataFiles(), QStringList{"Flight.txt"});
  }
}

TEST_F(FilteredLogTest, AnExistingLogIsReplacedOnlyAfterYes) {
  testing_env::writeLog("Other", "Date,RPM\r\n1,2\r\n");
  prompts().queueAnswer(Answer::Yes);
  prompts().queueInput(QStringLiteral("Other"));
  prompts().queueAnswer(Answer::No);
  save();
  // The replace question is the third prompt, after the first question and the name, and its
  // default is No.
  expectAsk(2, exporttest::kReplaceQuestion, "Create new log", Answer::No);
  EXPECT_EQ(readBytes(dataLog("Other")), QByteArray("Date,RPM\r\n1,2\r\n"));

  prompts().clear();
  prompts().queueAnswer(Answer::Yes);
  prompts().queueInput(QStringLiteral("Other"));
  prompts().queueAnswer(Answer::Yes);
  save();
  EXPECT_EQ(readBytes(dataLog("Other")), sourceRows(100, 200));
}

// The open log is the source of the copy, so its own name is refused outright instead of leading
// to a replace question.
TEST_F(FilteredLogTest, TheOpenLogsOwnNameAndUnsafeNamesAreRefused) {
  for (const QString& name : {QStringLiteral("Flight"), QStringLiteral("../Flight"), QStringLiteral("a|b")}) {
    prompts().clear();
    prompts().queueAnswer(Answer::Yes);
    prompts().queueInput(name);
    save();
    expectToldLast({name});
    EXPECT_EQ(readBytes(dataLog("Flight")), source);
    EXPECT_EQ(dataFiles(), QStringList{"Flight.txt"});
  }
}

TEST_F(FilteredLogTest, AReadOnlyDataFolderSavesNothingAndSaysSo) {
  {
    exporttest::ReadOnlyFolder guard(core::dataFolder());
    // Had the folder stayed writable the save could succeed, and the checks below would say
    // nothing about a failed one.
    ASSERT_TRUE(guard.effective());
    prompts().queueAnswer(Answer::Yes);
    prompts().queueInput(QStringLiteral("Part"));
    save();
  }
  expectToldLast({"Part.txt"});
  EXPECT_EQ(dataFiles(), QStringList{"Flight.txt"});
  EXPECT_EQ(readBytes(dataLog("Flight")), source);
}

}  // namespace
