/*
 * Puts notes on rows of an open log by double-clicking them in the list and answering the input
 * box, then checks that the file on disk, the list and its header, the column table and the log
 * store agree. The first note on a log without a Notes column adds that column to the whole file;
 * later notes change the field in place. The refusals check the opposite: file, list and table
 * stay as they were. Calls are numbered from the last clear of the prompts, so tests clear them
 * between two notes.
 */
#include "core/settings.h"
#include "logdata/column_table.h"
#include "notes_window_fixture.h"
#include "read_only_folder.h"

#include <QAbstractButton>
#include <QScrollBar>

namespace {

using exporttest::readBytes;
using platform::PromptCall;

// The literals here are UTF-8, where the º sign takes two bytes; the log holds it as one Latin-1
// byte. Comparing files byte by byte needs the rows in that form.
QByteArray latin1(const char* utf8) { return QString::fromUtf8(utf8).toLatin1(); }

// The last line gets its line end too, so the expected bytes close with CR LF.
QByteArray crlf(const QList<QByteArray>& lines) {
  QByteArray out;
  for (const QByteArray& l : lines) out += l + "\r\n";
  return out;
}

// Five columns take the indexes 0 to 4, which is why an added Notes column is looked up at index 5
// in the tests.
const QByteArray kHeader = "Date,Time,RPM,Longitude,Latitude";
const QList<QByteArray> kRows = {
    latin1("01/06/21,10:00:00,1000,002º10.1234E,41º23.4567N"),
    latin1("01/06/21,10:00:01,2000,002º10.1300E,41º23.4600N"),
    latin1("01/06/21,10:00:02,3000,002º10.1400E,41º23.4700N"),
    latin1("01/06/21,10:00:03,4000,002º10.1500E,41º23.4800N"),
};

// Starts each test with Flight open: a preamble line, the header and four rows. Row 1 of the list
// is therefore the fourth line of the file.
class PointNotesTest : public exporttest::OpenLogTest {
 protected:
  PointNotesTest() { open("Flight", crlf(QList<QByteArray>{"Avelor v3"} + QList<QByteArray>{kHeader} + kRows)); }
  QString path() { return dataLog("Flight"); }
  // The answer has to be queued before the double click, because the box is answered while the
  // click is handled. An empty optional stands for a cancelled box.
  void note(int row, const std::optional<QString>& text) {
    prompts().queueInput(text);
    doubleClickRow(row);
  }
};

TEST_F(PointNotesTest, FirstNoteAddsTheNotesColumnToTheFileTheListAndTheHeader) {
  const QString headerBefore = listHeader();
  // A narrow list makes the rows wider than the view, so the scroll range can show their growth.
  // Events are processed before reading the range so that the new size has taken effect.
  list()->resize(200, list()->height());
  QCoreApplication::processEvents();
  const int scrollBefore = list()->horizontalScrollBar()->maximum();
  note(1, QString::fromUtf8("Toma de contacto"));
  QCoreApplication::processEvents();
  // The rows grew by the Notes cell: the list scrolls that much further.
  EXPECT_GE(list()->horizontalScrollBar()->maximum(),
            scrollBefore + QFontMetrics(list()->font()).horizontalAdvance(QString(40, 'x')));
  expectInput(0, "Enter note", "Notes", "");
  EXPECT_EQ(calls().size(), 1u);
  // Rows without a note still get a comma and a blank, which keeps their field count equal to that
  // of the header. The preamble line is left alone.
  EXPECT_EQ(readBytes(path()), crlf({"Avelor v3", kHeader + ", Notes", kRows[0] + ", ", kRows[1] + ", Toma de contacto",
                                     kRows[2] + ", ", kRows[3] + ", "}));

  EXPECT_EQ(listHeader(), headerBefore + logdata::cellText("Notes", 40));
  // A cell is 40 characters plus two blanks. The 16 characters of this note get 24 blanks in
  // front, 42 in all; an empty note gives the 42 blanks expected of row 0.
  EXPECT_TRUE(listRow(1).endsWith(logdata::cellText("Toma de contacto", 40)));
  EXPECT_TRUE(listRow(0).endsWith(QString(42, ' ')));
  const logdata::ColumnTable& table = window.session().columns();
  ASSERT_EQ(table.positions().notes, 5);
  EXPECT_EQ(table[5].name, "Notes");
  EXPECT_EQ(table[5].width, 40);
  EXPECT_EQ(table[5].filter, "1");
  EXPECT_EQ(table[5].graphable, 0);
  EXPECT_EQ(table[5].colour, "16777215");
  EXPECT_TRUE(table[5].present);
  EXPECT_FALSE(table[6].present);
  // Every reader of the open log sees the note, the whole row included.
  EXPECT_EQ(window.logStore().fullField(5, 1), "Toma de contacto");
  EXPECT_TRUE(window.logStore().hiddenRow(1).endsWith(logdata::cellText("Toma de contacto", 40)));
  EXPECT_EQ(openName(), "Flight");
}

TEST_F(PointNotesTest, ASecondNoteProposesTheFirstAndReplacesIt) {
  // Written before the first note, since the column takes its colour from the settings when it is
  // added; otherwise the default 16777215 would stand there.
  core::writeSetting("Color_Notes", "255");
  note(2, QStringLiteral("first"));
  prompts().clear();
  note(2, QStringLiteral("second"));
  expectInput(0, "Enter note", "Notes", "first");
  EXPECT_EQ(readBytes(path()), crlf({"Avelor v3", kHeader + ", Notes", kRows[0] + ", ", kRows[1] + ", ",
                                     kRows[2] + ", second", kRows[3] + ", "}));
  EXPECT_TRUE(listRow(2).endsWith(logdata::cellText("second", 40)));
  // The second note has to use the existing column: a second Notes in the header would mean it was
  // added again.
  EXPECT_EQ(listHeader().count("Notes"), 1);
  EXPECT_EQ(window.session().columns()[5].colour, "255");

  // A reload reads the same as the patched rows.
  const QString patchedRow = listRow(2);
  openByName("Flight");
  EXPECT_EQ(listRow(2), patchedRow);
  EXPECT_EQ(window.logStore().fullField(5, 2), "second");
}

TEST_F(PointNotesTest, CommasInANoteBecomeSemicolonsSoItReadsBackWhole) {
  note(0, QStringLiteral("gear up, flaps 20"));
  EXPECT_TRUE(readBytes(path()).contains("\r\n" + kRows[0] + ", gear up; flaps 20\r\n"));
  EXPECT_EQ(window.logStore().fullField(5, 0), "gear up; flaps 20");
  prompts().clear();
  // The box proposes the text as stored, with the semicolon, not as it was typed.
  note(0, QStringLiteral("again"));
  expectInput(0, "Enter note", "Notes", "gear up; flaps 20");
}

TEST_F(PointNotesTest, CancelAnEmptyAnswerPlaybackOrAMissingFileChangeNothing) {
  const QByteArray before = readBytes(path());
  for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(QString())}) {
    note(1, answer);
    EXPECT_EQ(readBytes(path()), before);
  }
  // Cancel and the empty answer both come after the box was shown, one box each. Playback and the
  // missing file, below, are stopped before any box appears.
  EXPECT_EQ(calls().size(), 2u);

  prompts().clear();
  QTest::mouseClick(widget<QAbstractButton>("EstatSys(2)"), Qt::LeftButton);
  ASSERT_TRUE(clocks.clock->isEnabled());
  // The clock is running here, so the double click selects the row but opens no box, and the
  // queued text stays unused.
  note(1, QStringLiteral("while playing"));
  QTest::mouseClick(widget<QAbstractButton>("EstatSys(0)"), Qt::LeftButton);
  ASSERT_FALSE(clocks.clock->isEnabled());
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(readBytes(path()), before);

  prompts().clear();
  // The log stays open in the window while its file is gone. A note must not bring the file back.
  QFile::remove(path());
  note(1, QStringLiteral("no file"));
  EXPECT_TRUE(calls().empty());
  EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(PointNotesTest, AReadOnlyDataFolderKeepsTheLogAndTheListAsTheyWere) {
  const QByteArray before = readBytes(path());
  const QString header = listHeader();
  const QString row = listRow(1);
  {
    exporttest::ReadOnlyFolder guard(core::dataFolder());
    ASSERT_TRUE(guard.effective());
    note(1, QStringLiteral("cannot"));
  }
  expectToldLast({"Flight.txt"});
  EXPECT_EQ(calls().back().title, "Notes");
  EXPECT_EQ(readBytes(path()), before);
  EXPECT_EQ(listHeader(), header);
  EXPECT_EQ(listRow(1), row);
  // A failed write leaves the table without a Notes column, in step with the file, the header and
  // the row. The file list below also shows that no temporary file stays.
  EXPECT_EQ(window.session().columns().positions().notes, -1);
  EXPECT_EQ(dataFiles(), QStringList{"Flight.txt"});
}

TEST_F(PointNotesTest, ANotesColumnInTheMiddleGetsTheNote) {
  // The blank after the comma is dropped in the proposal (old) and written again before the new
  // text. Row d2 keeps its empty field as it was, without a blank, so just the noted row changes.
  open("Middle", crlf({"Date,Notes,RPM", "d1, old,100", "d2,,200"}));
  note(0, QStringLiteral("new"));
  expectInput(0, "Enter note", "Notes", "old");
  EXPECT_EQ(readBytes(dataLog("Middle")), crlf({"Date,Notes,RPM", "d1, new,100", "d2,,200"}));
  EXPECT_EQ(window.logStore().fullField(1, 0), "new");
  // RPM comes after the note, so its value shows that the fields behind the changed one did not
  // shift.
  EXPECT_EQ(window.logStore().number(2, 0), 100.0);
}

}  // namespace

namespace {

// `Date,Time,,RPM`: the table ends at the unnamed field; the note goes into a new last column,
// the list and its header stay as they were, and a second note finds that column again.
TEST_F(PointNotesTest, AnUnnamedHeaderFieldKeepsItsDataAndTheNoteGoesLast) {
  const QByteArray log = "Date,Time,,RPM\r\n01/06/21,10:00:00,a,1400\r\n01/06/21,10:00:01,b,1500\r\n";
  open("Gap", log);
  const QString header = listHeader();
  const QString row0 = listRow(0);
  note(1, QStringLiteral("first"));
  // The table knows just Date and Time here and its Notes position stays -1, so it cannot lead to
  // the column made by the first note. The expected file has a single Notes field, with both notes
  // in it.
  note(0, QStringLiteral("second"));
  EXPECT_FALSE(anyMessage());
  EXPECT_EQ(readBytes(dataLog("Gap")),
            "Date,Time,,RPM, Notes\r\n01/06/21,10:00:00,a,1400, second\r\n01/06/21,10:00:01,b,1500, first\r\n");
  EXPECT_EQ(listHeader(), header);
  EXPECT_EQ(listRow(0), row0);
  EXPECT_EQ(window.session().columns().positions().notes, -1);
}

}  // namespace
