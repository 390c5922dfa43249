// The spreadsheet export end to end: the question, the workbook read back by openpyxl, the failures.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/options.h"
#include "core/utilities.h"
#include "platform/spreadsheet.h"
#include "platform/xlsx_spreadsheet.h"
#include "files/log_file_fixture.h"
#include "spreadsheet_fixture.h"
#include "support/decimal_comma_locale.h"
#include "support/file_size_limit.h"

namespace {

using sheettest::Sheet;

// Runs the whole export with scripted answers and a shell that records what it is asked to open,
// then reads the workbook back. Most tests build a source from log text, export it through the
// fixture's helper and compare cells; the failure tests look at the prompts, the shell and the
// files left over. Where the workbook itself is under test, it is written to directly. Replies
// must be queued before the export, since it asks its questions while it runs.
class SpreadsheetExport : public ::testing::Test {
 protected:
  // The messages are compared word for word, so the language is fixed first.
  SpreadsheetExport() { core::options().language = core::English; }
  // Shown workbooks stay for the spreadsheet program; the tests' ones are removed.
  ~SpreadsheetExport() override {
    for (const QString& path : shell().opened) QDir(QFileInfo(path).absolutePath()).removeRecursively();
  }

  platform::ScriptedPrompts& prompts() { return testing_env::services().prompts; }
  platform::RecordingShell& shell() { return testing_env::services().shell; }

  // Answers Yes and returns the workbook the shell was asked to open.
  QString exportAnswered(const exporting::SheetSource& source) {
    // The count is taken before the export so that a test can call this more than once. Exactly
    // one new file must have been opened.
    const qsizetype before = shell().opened.size();
    prompts().queueAnswer(platform::Answer::Yes);
    exporting::exportSpreadsheet(source, nullptr);
    if (shell().opened.size() != before + 1) {
      // A fatal assertion cannot be used in a function that returns a value, so the failure is
      // added by hand and an empty path returned.
      ADD_FAILURE() << "the shell opened " << shell().opened.size() - before << " files";
      return {};
    }
    return shell().opened.back();
  }

  // The column counts from zero and the row from one, so address(5, 1) is "F1".
  static QString address(int column, int row) { return core::cellAddress(column, row); }
};

TEST_F(SpreadsheetExport, AsksFirstAndAnswerNoChangesNothing) {
  const exporting::SheetSource source = sheettest::sourceFor(sheettest::channelLog(5), QStringLiteral("Flight"));
  exporting::exportSpreadsheet(source, nullptr);  // unanswered: the default button, No
  ASSERT_EQ(prompts().calls().size(), 1u);
  const platform::PromptCall& ask = prompts().calls().front();
  EXPECT_EQ(ask.kind, platform::PromptCall::Kind::Ask);
  EXPECT_EQ(ask.text, QStringLiteral("Export to Excel?"));
  EXPECT_EQ(ask.title, QStringLiteral("Export log"));
  EXPECT_EQ(ask.icon, platform::Icon::Question);
  EXPECT_EQ(ask.defaultAnswer, platform::Answer::No);
  EXPECT_TRUE(shell().opened.isEmpty());
  // Refusing must happen before the busy pointer and the progress window appear.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), QStringLiteral("Missatge"));
}

// Channels 0..16 with channel 5 hidden: column F stays empty, the header range is A1:Q1.
TEST_F(SpreadsheetExport, HiddenChannelLeavesItsColumnEmptyInsideTheStyledHeader) {
  exporting::SheetSource source = sheettest::sourceFor(sheettest::channelLog(3), QStringLiteral("Demo_Flight"));
  // A filter of "0" hides the channel. Its index is also its sheet column, so index 5 means column
  // F.
  source.table[5].filter = QStringLiteral("0");
  const Sheet sheet = sheettest::readSheet(exportAnswered(source));

  EXPECT_EQ(sheet.json.value(QStringLiteral("sheets")).toInt(), 1);
  EXPECT_EQ(sheet.title(), QStringLiteral("Demo_Flight"));
  EXPECT_EQ(sheet.maxColumn(), 17);
  EXPECT_EQ(sheet.maxRow(), 4);
  for (int c = 0; c < 17; ++c) {
    const QString a1 = address(c, 1);
    if (c == 5) {
      EXPECT_TRUE(sheet.value(a1).isNull()) << "F1 holds no name";
    } else {
      EXPECT_EQ(sheet.value(a1).toString(), source.table[c].name) << a1.toStdString();
    }
    // The style is checked for F1 too: it covers the whole header range and does not depend on a
    // name in the cell.
    EXPECT_TRUE(sheet.bold(a1)) << a1.toStdString();
    EXPECT_EQ(sheet.fontColour(a1), QStringLiteral("FFFFFFFF")) << a1.toStdString();
    EXPECT_EQ(sheet.fillColour(a1), QStringLiteral("FF0000C0")) << a1.toStdString();
    EXPECT_EQ(sheet.fillType(a1), QStringLiteral("solid")) << a1.toStdString();
  }
  EXPECT_TRUE(sheet.cell(QStringLiteral("R1")).isEmpty()) << "nothing right of the last channel";
  for (int row = 2; row <= 4; ++row) {
    EXPECT_TRUE(sheet.value(address(5, row)).isNull()) << "F" << row;
    EXPECT_FALSE(sheet.value(address(4, row)).isNull()) << "E" << row;
    EXPECT_FALSE(sheet.value(address(6, row)).isNull()) << "G" << row;
    EXPECT_FALSE(sheet.bold(address(3, row)));
  }
  // Fitted widths for the filled columns; the empty one keeps the standard width.
  for (int c = 0; c < 17; ++c) {
    // Cutting off the row number leaves the column's letters, "A1" to "A". One character is enough
    // because the row is 1.
    const QString letters = address(c, 1).chopped(1);
    EXPECT_EQ(sheet.hasWidth(letters), c != 5) << letters.toStdString();
  }
  EXPECT_GE(sheet.width(QStringLiteral("A")), 11.0) << "\" 25/12/2009\" is 11 characters";
  // The name has 9 characters, and bold ones are counted as a tenth wider, so the column must be
  // at least 9.9 wide.
  EXPECT_GE(sheet.width(QStringLiteral("P")), 9.0 * 1.1) << "the bold name \"GPS Speed\"";
}

TEST_F(SpreadsheetExport, CellsHoldNumbersTextsAndTheRecordersDates) {
  QByteArray log = sheettest::channelLog(2);
  // A third row, sheet row 4, with a field that is no date in column A and a text in the numeric
  // column D. The good fields beside them must not suffer.
  log += "rubbish,10:00:02,2,oops,600.5,12,-3.25,7.4,5.1,80,1.5E2,1.02,,,,45,310\r\n";
  const Sheet sheet = sheettest::readSheet(exportAnswered(sheettest::sourceFor(log, QStringLiteral("Cells"))));

  EXPECT_EQ(sheet.value(QStringLiteral("A2")).toString(), QStringLiteral(" 25/12/2009"));
  EXPECT_EQ(sheet.type(QStringLiteral("A2")), QStringLiteral("s"));
  EXPECT_EQ(sheet.value(QStringLiteral("A3")).toString(), QStringLiteral(" 26/12/2009"));
  EXPECT_TRUE(sheet.value(QStringLiteral("A4")).isNull()) << "not a date: empty";

  EXPECT_EQ(sheet.value(QStringLiteral("B2")).toString(), QStringLiteral("10:00:00"));
  EXPECT_EQ(sheet.type(QStringLiteral("B2")), QStringLiteral("s"));
  struct Number {
    const char* address;
    double value;
  };
  const Number numbers[] = {{"C2", 0},     {"C3", 1},   {"D2", 1000}, {"D3", 1001}, {"E2", 600.5},
                            {"G2", -3.25}, {"K2", 150}, {"L3", 1.02}, {"P2", 45},   {"Q3", 310}};
  for (const Number& n : numbers) {
    const QString a = QString::fromLatin1(n.address);
    EXPECT_EQ(sheet.type(a), QStringLiteral("n")) << n.address;
    EXPECT_DOUBLE_EQ(sheet.value(a).toDouble(), n.value) << n.address;
  }
  // Texts keep the list's right alignment: blanks up to the field width.
  EXPECT_EQ(sheet.value(QStringLiteral("D4")).toString(), QStringLiteral("  oops"));
  // An empty field is written as blanks over its full width, eight here, unlike a refused date,
  // which leaves the cell empty.
  EXPECT_EQ(sheet.value(QStringLiteral("M2")).toString(), QStringLiteral("        "));
  EXPECT_EQ(sheet.value(QStringLiteral("N2")).toString(), QStringLiteral("002\u00BA10.1234E"));
  // The longitude above fills its 12 characters. The latitude has 11 and gets one blank in front.
  EXPECT_EQ(sheet.value(QStringLiteral("O2")).toString(), QStringLiteral(" 41\u00BA23.4567N"));
  EXPECT_EQ(sheet.type(QStringLiteral("O2")), QStringLiteral("s"));
}

TEST_F(SpreadsheetExport, NumbersStayNumbersUnderADecimalCommaLocale) {
  // With a decimal comma, a number formatted by the C library would come out as 600,5, which is no
  // number in a workbook. The values and the column width must be right all the same, and the
  // comma must still be in force after the export.
  USE_DECIMAL_COMMA_LOCALE();
  const Sheet sheet = sheettest::readSheet(exportAnswered(sheettest::sourceFor(sheettest::channelLog(2), "Comma")));
  struct Number {
    const char* address;
    double value;
  };
  for (const Number& n : {Number{"E2", 600.5}, Number{"G3", -3.25}, Number{"H2", 7.4}, Number{"L3", 1.02}}) {
    const QString a = QString::fromLatin1(n.address);
    EXPECT_EQ(sheet.type(a), QStringLiteral("n")) << n.address;
    EXPECT_DOUBLE_EQ(sheet.value(a).toDouble(), n.value) << n.address;
  }
  EXPECT_GT(sheet.width(QStringLiteral("E")), 5);
  // The user's locale is back for the rest of the program.
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}

TEST_F(SpreadsheetExport, WindowModeRowsGoToSheetRowsFromTwo) {
  exporting::SheetSource source = sheettest::sourceFor(sheettest::channelLog(300), QStringLiteral("Window"));
  // The frames round to rows 100 and 199, so 100 rows follow the header and the last sheet row is
  // 101.
  source.window = session::FramePositions{99.6, 198.7};
  const Sheet sheet = sheettest::readSheet(exportAnswered(source));
  EXPECT_EQ(sheet.maxRow(), 101);
  EXPECT_EQ(sheet.value(QStringLiteral("C1")).toString(), QStringLiteral("Cycle"));
  // Log row r lands in sheet row r - 98. The cycle equals the row number and the next column holds
  // 1000 more, so a shift by one row would show in both.
  for (int r = 100; r <= 199; ++r) {
    const QString cycle = address(2, r - 100 + 2);
    EXPECT_EQ(sheet.value(cycle).toInt(), r) << cycle.toStdString();
    EXPECT_EQ(sheet.value(address(3, r - 100 + 2)).toInt(), 1000 + r);
  }
}

TEST_F(SpreadsheetExport, ProgressLineMovesWhileTheBusyPointerShows) {
  // Long enough for the progress line to change several times during the export.
  const exporting::SheetSource source = sheettest::sourceFor(sheettest::channelLog(20000), QStringLiteral("Long"));
  QStringList seen;
  bool busy = true;
  QTimer probe;
  // The probe runs only when the export processes events, which is also the condition for the user
  // to see the line move.
  probe.setInterval(0);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != QStringLiteral("Missatge") || !w->isVisible()) continue;
      QLabel* label = w->findChild<QLabel*>(QStringLiteral("Label1"));
      if (!label) continue;
      // Only changes are noted, so a text seen at many ticks in a row counts once.
      if (seen.isEmpty() || seen.back() != label->text()) seen << label->text();
      const QCursor* cursor = QApplication::overrideCursor();
      // A single sighting of the line without the busy pointer makes this false for good. The
      // pointer is null when no override is set.
      busy = busy && cursor && cursor->shape() == Qt::BusyCursor;
    }
  });
  probe.start();
  exportAnswered(source);
  probe.stop();

  ASSERT_GE(seen.size(), 3) << seen.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(busy);
  EXPECT_EQ(seen.front(), QStringLiteral("Generating Excel 0%"));
  int last = -1;
  for (const QString& text : seen.mid(1)) {
    // The moving lines have two blanks before the number. The closing 100% line has one, so it
    // would fail here if the probe ever saw it.
    ASSERT_TRUE(text.startsWith(QStringLiteral("Generating Excel  "))) << text.toStdString();
    // The text before the number is 18 characters long and the last character is the percent sign,
    // so "Generating Excel  42%" gives 42.
    const int percent = text.mid(18).chopped(1).toInt();
    EXPECT_GE(percent, last);
    EXPECT_LT(percent, 100);
    last = percent;
  }
  // Rules out a line that stays at 0% through the whole export.
  EXPECT_GT(last, 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The progress window may only be marked for deletion so far, so pending deletions are carried
  // out before the search.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), QStringLiteral("Missatge"));
}

TEST_F(SpreadsheetExport, RefusedSheetNameKeepsTheDefaultName) {
  const Sheet sheet = sheettest::readSheet(
      exportAnswered(sheettest::sourceFor(sheettest::channelLog(2), QStringLiteral("club [day 1]"))));
  // Square brackets are not allowed in sheet names. The export goes on under the default name, and
  // the data must still be there.
  EXPECT_EQ(sheet.title(), QStringLiteral("Sheet1"));
  EXPECT_EQ(sheet.value(QStringLiteral("D2")).toInt(), 1000);
}

TEST_F(SpreadsheetExport, WorkbookIsNamedAfterTheLogInAFolderOfItsOwn) {
  const QString first = exportAnswered(sheettest::sourceFor(sheettest::channelLog(2), QStringLiteral("Named")));
  ASSERT_TRUE(QFileInfo::exists(first));
  const QString second = exportAnswered(sheettest::sourceFor(sheettest::channelLog(2), QStringLiteral("Named")));
  EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("Named.xlsx"));
  // Both files have the same name, so only separate folders keep the second export from
  // overwriting the first.
  EXPECT_NE(QFileInfo(first).absolutePath(), QFileInfo(second).absolutePath());
  EXPECT_TRUE(QFileInfo::exists(first)) << "the first workbook stays for the program showing it";
  EXPECT_TRUE(QFileInfo::exists(second));
}

// With no program to open it, the workbook goes into the Data folder as "<log>.xlsx" (an earlier
// one is replaced only after a Yes) and the message says where; nothing stays in the temporary folder.
TEST_F(SpreadsheetExport, AWorkbookNoProgramOpensIsSavedInTheDataFolder) {
  const QString kept = QDir(core::dataFolder()).filePath(QStringLiteral("Unopened.xlsx"));
  const struct {
    bool earlier;  // a file of that name is there already
    bool replace;  // the answer to the replace question
  } cases[] = {{false, false}, {true, true}, {true, false}};
  for (const auto& c : cases) {
    // The number tells the cases apart in a failure: 0 with no earlier file, 3 for replacing it
    // and 2 for keeping it.
    SCOPED_TRACE(c.earlier * 2 + c.replace);
    prompts().clear();
    // The case before may have left a file here, which would bring up the replace question where
    // none is expected.
    QFile::remove(kept);
    if (c.earlier) exporttest::writeBytes(kept, "earlier");
    // The shell still records the path it was given but reports a failure, which is how the
    // temporary file can be found below.
    shell().succeed = false;
    prompts().queueAnswer(platform::Answer::Yes);
    // The first answer is for the export question and the second for the replace question, which
    // is asked only when a file is in the way.
    if (c.earlier) prompts().queueAnswer(c.replace ? platform::Answer::Yes : platform::Answer::No);
    exporting::exportSpreadsheet(sheettest::sourceFor(sheettest::channelLog(2), QStringLiteral("Unopened")), nullptr);
    ASSERT_FALSE(shell().opened.isEmpty());
    const QString temporary = shell().opened.back();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(temporary).absolutePath())) << "nothing is left in the temporary folder";
    const auto& calls = prompts().calls();
    // The export question, the replace question if there was an earlier file, and the closing
    // message.
    ASSERT_EQ(calls.size(), c.earlier ? 3u : 2u);
    if (c.earlier) EXPECT_EQ(calls[1].kind, platform::PromptCall::Kind::Ask);
    const platform::PromptCall& told = calls.back();
    EXPECT_EQ(told.kind, platform::PromptCall::Kind::Inform);
    EXPECT_EQ(told.title, QStringLiteral("Export log"));
    if (c.earlier && !c.replace) {
      // After a No the earlier file keeps its bytes, and the message must speak of the failure and
      // not of a saved workbook.
      EXPECT_EQ(exporttest::readBytes(kept), QByteArrayLiteral("earlier"));
      EXPECT_TRUE(told.text.startsWith(QStringLiteral("The workbook could not be opened"))) << told.text.toStdString();
      continue;
    }
    EXPECT_TRUE(told.text.startsWith(QStringLiteral("The workbook was saved as ") + QDir::toNativeSeparators(kept)))
        << told.text.toStdString();
    EXPECT_EQ(sheettest::readSheet(kept).value(QStringLiteral("D2")).toInt(), 1000);
  }
}

// The spreadsheet program reads a shown workbook while this program runs; the program's end removes it.
TEST_F(SpreadsheetExport, AShownWorkbookStaysUntilTheProgramEnds) {
  const QString shown = exportAnswered(sheettest::sourceFor(sheettest::channelLog(2), QStringLiteral("Shown")));
  ASSERT_TRUE(QFileInfo::exists(shown));
  // Called directly here, in place of the program's end. The workbook's folder has to go with it.
  platform::removeShownWorkbooks();
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(shown).absolutePath()));
}

// A note longer than a sheet cell holds is cut to its length, and the user is told so.
TEST_F(SpreadsheetExport, ATextLongerThanACellIsCutAndTold) {
  // Ten characters more than a cell holds, used in two rows. With the header in row 1 and the
  // short note in row 2, the first long one is in row 3, as the message says.
  const QByteArray longNote(platform::Workbook::kMaxTextLength + 10, 'n');
  const QByteArray log =
      "Date,RPM,Notes\r\n25/12/09,1000,short\r\n25/12/09,1001," + longNote + "\r\n25/12/09,1002," + longNote + "\r\n";
  const QString path = exportAnswered(sheettest::sourceFor(log, QStringLiteral("Notes")));
  // The export question and the message about the cut texts. The export itself still succeeds.
  ASSERT_EQ(prompts().calls().size(), 2u);
  EXPECT_EQ(prompts().calls().back().text,
            QStringLiteral("A sheet cell holds 32767 characters: 2 longer texts (the first in row 3) were exported cut "
                           "to that length."));
  const Sheet sheet = sheettest::readSheet(path);
  EXPECT_EQ(sheet.value(QStringLiteral("C3")).toString().size(), platform::Workbook::kMaxTextLength);
}

// Completing a big workbook runs off the caller's thread while the progress callback is polled:
// a stop there ends the job at once, and the unfinished file goes with its folder.
TEST_F(SpreadsheetExport, AStopWhileTheWorkbookIsCompletedLeavesNoFile) {
  QString error;
  std::unique_ptr<platform::Workbook> book =
      platform::services().spreadsheet->newWorkbook(QStringLiteral("Stopped"), &error);
  ASSERT_NE(book, nullptr) << error.toStdString();
  // 800,000 cells, enough work for the completion to be still running when it is polled a second
  // time.
  for (int row = 1; row <= 100000; ++row)
    for (int column = 1; column <= 8; ++column) book->setNumber(row, column, row * 0.25 + column);
  // The path is read now because the workbook is gone by the time the folder is checked.
  const QString folder = QFileInfo(book->filePath()).absolutePath();
  int polls = 0;
  // The callback returns true at the first poll and false at the second, which asks for the stop.
  // A third call would mean that the job went on after it.
  EXPECT_FALSE(book->show(&error, [&](int percent) {
    EXPECT_EQ(percent, 100);
    return ++polls < 2;
  }));
  EXPECT_TRUE(book->cancelled());
  EXPECT_EQ(polls, 2);
  EXPECT_TRUE(shell().opened.isEmpty());
  book.reset();
  // The folder may disappear a little after the workbook object, as completion runs on another
  // thread. The test therefore waits for it, for at most 30 seconds.
  QElapsedTimer clock;
  clock.start();
  while (QFileInfo::exists(folder) && clock.elapsed() < 30000) QThread::msleep(20);
  EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(SpreadsheetExport, UnwritableTemporaryFolderIsToldAndNothingOpened) {
  // A folder below a plain file cannot be made, whatever the user's rights.
  const QString blocker = QDir(testing_env::outsideFolder()).filePath(QStringLiteral("plain-file"));
  QFile f(blocker);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // The old value is put back right after the export and before the assertions, so that a failing
  // one cannot leave later tests with the broken folder.
  const QByteArray kept = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(blocker + QStringLiteral("/below")));
  prompts().queueAnswer(platform::Answer::Yes);
  exporting::exportSpreadsheet(sheettest::sourceFor(sheettest::channelLog(2), QStringLiteral("Nowhere")), nullptr);
  // A null value means that the variable was not set at all, which differs from set but empty, so
  // it is removed again.
  if (kept.isNull())
    qunsetenv("TMPDIR");
  else
    qputenv("TMPDIR", kept);

  EXPECT_TRUE(shell().opened.isEmpty());
  ASSERT_EQ(prompts().calls().size(), 2u);
  EXPECT_EQ(prompts().calls().back().kind, platform::PromptCall::Kind::Inform);
  EXPECT_TRUE(prompts().calls().back().text.startsWith(QStringLiteral("The spreadsheet could not be made")))
      << prompts().calls().back().text.toStdString();
  // The busy pointer has to be taken back on the failure path as well.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The workbook library does not notice a temporary file that hit a full disk: the export reads the
// package back and says it failed instead of handing the office program a cut sheet.
TEST_F(SpreadsheetExport, AWorkbookCutByAFullDiskIsToldAndNotOpened) {
  const exporting::SheetSource source = sheettest::sourceFor(sheettest::channelLog(3000), QStringLiteral("Full"));
  prompts().queueAnswer(platform::Answer::Yes);
  {
    // 16 KiB, which the 3000 rows exceed. The limit is lifted at the end of the block, before the
    // results are checked.
    testing_env::FileSizeLimit limit(16 * 1024);
    if (!limit.active()) GTEST_SKIP() << "no file size limit on this system";
    exporting::exportSpreadsheet(source, nullptr);
  }
  EXPECT_TRUE(shell().opened.isEmpty());
  // The question and one message about the failure, with no second message about opening the file.
  ASSERT_EQ(prompts().calls().size(), 2u);
  EXPECT_TRUE(prompts().calls().back().text.startsWith(QStringLiteral("The spreadsheet could not be made")))
      << prompts().calls().back().text.toStdString();
}

// Counts what the export writes, without a file.
struct Counts {
  int highestRow = 0;
  qint64 cells = 0;
  bool shown = false;
  bool showFails = false;  // the workbook is saved, but no program opens it
  QString savedPath;
};

// Stands in for a real workbook and only records the calls, so that more than a million rows can
// be exported quickly. Naming the sheet succeeds, formatting does nothing, and show succeeds or
// fails as the counts ask.
struct CountingWorkbook : platform::Workbook {
  explicit CountingWorkbook(Counts& counts) : counts(counts) {}
  // A reference, because the export destroys the workbook when it is done and the test reads the
  // totals afterwards.
  Counts& counts;
  bool setSheetName(const QString&) override { return true; }
  void formatHeader(int, int, const platform::HeaderStyle&) override {}
  void setText(int row, int, const QString&) override { note(row); }
  void setNumber(int row, int, double) override { note(row); }
  void autoFitColumns(int, int) override {}
  bool show(QString* error, const platform::ProgressCallback& = {}) override {
    // Sets the flag and returns true in one step. In the failing case the flag stays false.
    if (!counts.showFails) return counts.shown = true;
    if (error) *error = QStringLiteral("no program for .xlsx");
    return false;
  }
  QString filePath() const override { return counts.savedPath; }
  void note(int row) {
    // The highest row is kept apart from the number of cells, so a row written twice would show in
    // the second figure only.
    counts.highestRow = std::max(counts.highestRow, row);
    ++counts.cells;
  }
};

// Owns the counts and hands them to the workbook it makes, so they outlive it.
struct CountingSpreadsheet : platform::Spreadsheet {
  Counts counts;
  std::unique_ptr<platform::Workbook> newWorkbook(const QString&, QString*) override {
    return std::make_unique<CountingWorkbook>(counts);
  }
};

// A sheet holds 1,048,576 rows: a longer log fills it and the user hears about the rest, also
// when no program could open the saved workbook.
TEST_F(SpreadsheetExport, LogLongerThanASheetFillsItAndTellsWhatWasLeftOut) {
  // One sheet row goes to the header, so kMaxRows - 1 data rows fit. Of kMaxRows + 4 rows, 5 are
  // left over, as the message says.
  constexpr int kRows = platform::Workbook::kMaxRows + 4;
  QByteArray log = "Date\r\n";
  // A line is 10 bytes with its line end. Reserving them all avoids repeated copying while the
  // text grows.
  log.reserve(log.size() + 10 * qsizetype(kRows));
  for (int r = 0; r < kRows; ++r) log += "25/12/09\r\n";
  const exporting::SheetSource source = sheettest::sourceFor(log, QStringLiteral("Huge"));
  ASSERT_EQ(source.store.rowCount(), kRows);
  const QString leftOut =
      QStringLiteral("A spreadsheet holds 1048575 data rows: the next 5 rows of the log were not exported.");
  const QString saved = QDir(testing_env::outsideFolder()).filePath(QStringLiteral("Huge.xlsx"));
  // The counting workbook writes nothing itself, so a small file is put at the path it reports.
  exporttest::writeBytes(saved, "PK");
  for (const bool showFails : {false, true}) {
    prompts().clear();
    // A new counter in each round, so the totals of the first do not add to the second.
    CountingSpreadsheet counting;
    counting.counts.showFails = showFails;
    counting.counts.savedPath = saved;
    platform::services().spreadsheet = &counting;
    prompts().queueAnswer(platform::Answer::Yes);
    exporting::exportSpreadsheet(source, nullptr);

    EXPECT_EQ(counting.counts.shown, !showFails);
    EXPECT_EQ(counting.counts.highestRow, platform::Workbook::kMaxRows);
    // 1 header cell and 1,048,575 dates make 1,048,576.
    EXPECT_EQ(counting.counts.cells, qint64(platform::Workbook::kMaxRows)) << "the header and one date per row";
    ASSERT_EQ(prompts().calls().size(), 2u);
    const QString told = prompts().calls().back().text;
    if (showFails) {
      EXPECT_TRUE(told.contains(QStringLiteral("no program for .xlsx"))) << told.toStdString();
      // The note about the missing rows must not be lost when opening fails. It follows the first
      // message after an empty line.
      EXPECT_TRUE(told.endsWith(QStringLiteral("\n\n") + leftOut)) << told.toStdString();
    } else {
      EXPECT_EQ(told, leftOut);
    }
  }
}

// Rows are written once and in order; a workbook that was asked otherwise says so instead of
// showing a sheet with holes.
TEST_F(SpreadsheetExport, WorkbookRefusesRowsOutOfOrder) {
  platform::Spreadsheet* spreadsheet = platform::services().spreadsheet;
  ASSERT_NE(spreadsheet, nullptr);
  QString error;
  std::unique_ptr<platform::Workbook> workbook = spreadsheet->newWorkbook(QStringLiteral("Order"), &error);
  ASSERT_NE(workbook, nullptr) << error.toStdString();
  workbook->setText(1, 1, QStringLiteral("Date"));
  // Skipping from row 1 to row 3 is allowed. It is the step back to row 2 that breaks the order.
  workbook->setNumber(3, 1, 3);
  workbook->setNumber(2, 1, 2);
  // The setters return nothing, so the refused row is reported only when the workbook is shown.
  EXPECT_FALSE(workbook->show(&error));
  EXPECT_TRUE(error.contains(QStringLiteral("row 2"))) << error.toStdString();
  // Checked while the workbook object still exists, so the file must be gone already and not just
  // at its destruction.
  EXPECT_FALSE(QFileInfo::exists(workbook->filePath())) << "a sheet with holes is not left behind";
  EXPECT_TRUE(shell().opened.isEmpty());
}

}  // namespace
