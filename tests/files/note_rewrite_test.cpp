/*
 * Checks how a note is written into a log file. writeNote takes the path, whether lone LF ends the
 * lines, a place and the text; it rewrites the file and reports the new line, the column and
 * whether that column had to be added. The place holds the row counted from zero, the Notes column
 * or -1 when none is known, and a column count. noteField cleans the text and withField swaps one
 * field of a line, and both are also tested alone. Results are compared byte for byte, because
 * everything but the note must stay as it was.
 */
#include "files/note_rewrite.h"
#include "log_file_fixture.h"
#include "read_only_folder.h"

#include <QStringList>

namespace {

using exporttest::readBytes;
using exporttest::writeBytes;

// Latin-1 bytes from UTF-8 source text ("º" becomes 0xBA).
QByteArray latin1(const char* utf8) { return QString::fromUtf8(utf8).toLatin1(); }

// The end follows the last line too, so the joined file closes with a line end.
QByteArray joined(const QList<QByteArray>& lines, const QByteArray& end) {
  QByteArray out;
  for (const QByteArray& l : lines) out += l + end;
  return out;
}

const QList<QByteArray> kPreamble = {"Avelor recorder v3", "Serial 0042"};
const QList<QByteArray> kRows = {
    latin1("01/06/21,10:00:00,1000,002º10.1234E,41º23.4567N"),
    latin1("01/06/21,10:00:01,2000,002º10.1300E,41º23.4600N"),
    latin1("01/06/21,10:00:02,3000,002º10.1400E,41º23.4700N"),
};
const QByteArray kHeader = "Date,Time,RPM,Longitude,Latitude";

class NoteRewriteTest : public ::testing::Test {
 protected:
  // Runs for each test, since the framework builds a new fixture every time, so no test sees
  // another's notes.
  QString path = testing_env::writeLog("noted", joined(kPreamble + QList<QByteArray>{kHeader} + kRows, "\r\n"));
};

TEST_F(NoteRewriteTest, FirstNoteAddsTheColumnToTheHeaderAndEveryLine) {
  // Row 1 is the second data row, -1 says that there is no Notes column yet, and 5 is the number
  // of columns in kHeader.
  const files::NoteWrite w = files::writeNote(path, false, {1, -1, 5}, QString::fromUtf8("Vuelo rápido"));
  ASSERT_TRUE(w.ok) << w.reason.toStdString();
  EXPECT_TRUE(w.columnAdded);
  const QByteArray noted = kRows[1] + latin1(", Vuelo rápido");
  // The reported line comes without its line end.
  EXPECT_EQ(w.line, noted);
  // Rows without a note get ", ", an empty field, so that they have as many fields as the header.
  // The preamble lines get nothing.
  const QByteArray expected =
      joined(kPreamble + QList<QByteArray>{kHeader + ", Notes", kRows[0] + ", ", noted, kRows[2] + ", "}, "\r\n");
  EXPECT_EQ(readBytes(path), expected);
}

TEST_F(NoteRewriteTest, ASecondNoteReplacesTheFirstAndTouchesNothingElse) {
  ASSERT_TRUE(files::writeNote(path, false, {2, -1, 5}, "first").ok);
  // The first call added Notes as column 5, after columns 0 to 4, so the place now names it.
  const files::NoteWrite w = files::writeNote(path, false, {2, 5, 5}, "second");
  ASSERT_TRUE(w.ok);
  EXPECT_FALSE(w.columnAdded);
  const QByteArray expected = joined(
      kPreamble + QList<QByteArray>{kHeader + ", Notes", kRows[0] + ", ", kRows[1] + ", ", kRows[2] + ", second"},
      "\r\n");
  EXPECT_EQ(readBytes(path), expected);
}

TEST(NoteRewrite, TheNoteGoesIntoTheNotesColumnWhereverItStands) {
  const QString path = testing_env::writeLog("middle", "Date,Notes,RPM\r\nd1, old one,100\r\nd2,,200\r\nd3\r\n");
  ASSERT_TRUE(files::writeNote(path, false, {0, 1, 3}, "new").ok);
  ASSERT_TRUE(files::writeNote(path, false, {1, 1, 3}, "two").ok);
  // Row "d3" has a single field: the missing comma is added to reach column 1, but no field is
  // added for RPM behind it.
  ASSERT_TRUE(files::writeNote(path, false, {2, 1, 3}, "short").ok);
  EXPECT_EQ(readBytes(path), QByteArray("Date,Notes,RPM\r\nd1, new,100\r\nd2, two,200\r\nd3, short\r\n"));
}

TEST(NoteRewrite, LineEndsOfEveryKindAndAMissingLastEndAreKept) {
  struct Case {
    const char* name;
    QByteArray before;
    QByteArray after;
  };
  // In the LF inside a CR line case "1,1\n0" is one row, as the LF counts as data there. In the
  // trailing comma case the header's empty last field becomes Notes; the noted row fills its own
  // empty field, while the other row has ", " put after its last comma.
  const Case cases[] = {
      {"lone CR", "Date,RPM\r1,10\r2,20\r", "Date,RPM, Notes\r1,10, \r2,20, x\r"},
      {"LF only", "Date,RPM\n1,10\n2,20\n", "Date,RPM, Notes\n1,10, \n2,20, x\n"},
      {"no last end", "Date,RPM\r\n1,10\r\n2,20", "Date,RPM, Notes\r\n1,10, \r\n2,20, x"},
      {"LF inside a CR line", "Date,RPM\r\n1,1\n0\r\n2,20\r\n", "Date,RPM, Notes\r\n1,1\n0, \r\n2,20, x\r\n"},
      {"trailing comma header", "Date,RPM,\r\n1,10,\r\n2,20,\r\n", "Date,RPM, Notes\r\n1,10,, \r\n2,20, x\r\n"},
  };
  for (const Case& c : cases) {
    const QString path = testing_env::writeLog("ends", c.before);
    // LF ends the lines only in a file without any CR, so the flag is true for the LF only case
    // alone.
    const files::NoteWrite w = files::writeNote(path, !c.before.contains('\r'), {1, -1, 2}, "x");
    ASSERT_TRUE(w.ok) << c.name;
    EXPECT_EQ(readBytes(path), c.after) << c.name;
  }
}

// An unnamed header field before further names ends the table's columns, but it is not free:
// the first note adds a last column and changes no existing field of any row.
TEST(NoteRewrite, AnUnnamedHeaderFieldBeforeNamesIsNotTakenForTheNotes) {
  const QString path = testing_env::writeLog("gap", "Date,Time,,RPM\r\nd,t,x,1400\r\nd,t,y,1500\r\nd,t,z,1600\r\n");
  const files::NoteWrite first = files::writeNote(path, false, {1, -1, 2}, "one");
  ASSERT_TRUE(first.ok) << first.reason.toStdString();
  EXPECT_TRUE(first.columnAdded);
  // The header has four fields, 0 to 3, counting the unnamed one, so the new column is 4 although
  // the place gives a count of 2.
  EXPECT_EQ(first.column, 4);
  EXPECT_EQ(first.line, QByteArray("d,t,y,1500, one"));
  EXPECT_EQ(readBytes(path),
            QByteArray("Date,Time,,RPM, Notes\r\nd,t,x,1400, \r\nd,t,y,1500, one\r\nd,t,z,1600, \r\n"));

  // The table still ends before the gap: the Notes column is found by the header's last name.
  const files::NoteWrite second = files::writeNote(path, false, {2, -1, 2}, "two");
  ASSERT_TRUE(second.ok) << second.reason.toStdString();
  EXPECT_FALSE(second.columnAdded);
  EXPECT_EQ(second.column, 4);
  EXPECT_EQ(readBytes(path),
            QByteArray("Date,Time,,RPM, Notes\r\nd,t,x,1400, \r\nd,t,y,1500, one\r\nd,t,z,1600, two\r\n"));
}

// The file is read a buffer at a time: a line end split by the first buffer's end, lines longer
// than the buffer and a mix of line ends come out as they went in.
TEST(NoteRewrite, BigLogsAreRewrittenExactlyAcrossTheReadBuffer) {
  constexpr qsizetype kFirstBuffer = 1 << 20;
  const QByteArray header = "Date,RPM";
  for (bool adding : {true, false}) {
    SCOPED_TRACE(adding ? "first note" : "later note");
    const QByteArray head = adding ? header : header + ", Notes";
    QList<QByteArray> lines, ends;
    for (int r = 0; r < 300000; ++r) {
      // Row 120000 is 3 MiB long, three times the buffer, so it cannot fit into one read.
      lines << (r == 120000 ? QByteArray(3 << 20, 'L')
                            : "d" + QByteArray::number(r) + "," + QByteArray::number(r % 977));
      if (!adding) lines.back() += ", ";
      // Every fifth row ends in a lone CR and the others in CR LF, to mix both kinds in one file.
      ends << (r % 5 == 0 ? QByteArray("\r") : QByteArray("\r\n"));
    }
    ends.back() = QByteArray();
    QByteArray bytes;
    // Lengthens row 0 by one byte per try, which shifts everything behind it, until the CR is the
    // last byte of the first buffer and its LF the first byte of the next. The padded rows are
    // kept, as the expected bytes are built from them.
    for (int pad = 0; pad < 64; ++pad) {
      QList<QByteArray> padded = lines;
      padded[0] += QByteArray(pad, '7');
      bytes = head + "\r\n";
      for (int r = 0; r < lines.size(); ++r) bytes += padded[r] + ends[r];
      if (bytes[kFirstBuffer - 1] == '\r' && bytes[kFirstBuffer] == '\n') {
        lines = padded;
        break;
      }
      // Reached only when this padding missed. At the last try the test stops here, since without
      // a split line end it would prove nothing.
      ASSERT_LT(pad, 63);
    }
    const QString path = testing_env::writeLog("big", bytes);
    // The noted row is the one after the split line end.
    int row = 0;
    // Starts at row 0, behind the header's CR LF, and adds up whole rows until it reaches the byte
    // after the split LF, where the wanted row begins.
    for (qsizetype at = head.size() + 2; at < kFirstBuffer + 1; ++row) at += lines[row].size() + ends[row].size();
    // Keeps the noted row among the short ones, before the 3 MiB row.
    ASSERT_LT(row, 120000);
    const files::NoteWrite w = files::writeNote(path, false, {row, adding ? -1 : 2, 2}, "x");
    ASSERT_TRUE(w.ok) << w.reason.toStdString();
    QByteArray expected = header + ", Notes\r\n";
    for (int r = 0; r < lines.size(); ++r) {
      QByteArray line = lines[r];
      if (adding) line += ", ";
      // By now the line ends in ", " in both rounds, so cutting two bytes and adding ", x" fits a
      // first and a later note.
      if (r == row) line = line.chopped(2) + ", x";
      expected += line + ends[r];
    }
    // In the first round lines[row] has no note field yet, so nothing is cut from it.
    EXPECT_EQ(w.line, lines[row].left(lines[row].size() - (adding ? 0 : 2)) + ", x");
    // Compared as a plain truth value, so a failure does not print megabytes of log.
    EXPECT_TRUE(readBytes(path) == expected);
  }
}

TEST(NoteRewrite, CommasLineBreaksAndForeignLettersCannotBreakTheField) {
  EXPECT_EQ(files::noteField("a,b"), QByteArray(" a;b"));
  // CR and LF become one blank each, which is why two stand between "one" and "two". The leading
  // blank belongs to the field.
  EXPECT_EQ(files::noteField("one\r\ntwo\tthree"), QByteArray(" one  two three"));
  // The euro sign has no Latin-1 byte and becomes a question mark.
  EXPECT_EQ(files::noteField(QString::fromUtf8("º€")), QByteArray(" \xBA?"));
}

TEST(NoteRewrite, FieldReplacementKeepsEveryOtherByte) {
  struct Case {
    QByteArray line;
    int column;
    QByteArray expected;
  };
  // A field past the end is reached by adding commas, so "" with column 2 becomes ",, n". An
  // existing field is replaced together with its blanks, and fields behind it stay, even empty
  // ones.
  const Case cases[] = {
      {"a,b,c", 3, "a,b,c, n"},       {"a,b,c,", 3, "a,b,c, n"}, {"a,b,c, old", 3, "a,b,c, n"},
      {"a,b, old ,d", 2, "a,b, n,d"}, {"", 2, ",, n"},           {"a", 0, " n"},
      {"a,b,c,,", 3, "a,b,c, n,"},
  };
  for (const Case& c : cases) EXPECT_EQ(files::withField(c.line, c.column, " n"), c.expected) << c.line.data();
}

TEST_F(NoteRewriteTest, FailuresLeaveTheFileAsItWas) {
  const QByteArray before = readBytes(path);
  struct Case {
    const char* name;
    files::NotePlace place;
  };
  // The log has rows 0 to 2, so row 3 is just past the end. The last case asks for a new column
  // when the place already counts 25.
  const Case cases[] = {{"row past the end", {3, -1, 5}}, {"negative row", {-1, 4, 5}}, {"no room", {0, -1, 25}}};
  for (const Case& c : cases) {
    const files::NoteWrite w = files::writeNote(path, false, c.place, "x");
    EXPECT_FALSE(w.ok) << c.name;
    EXPECT_FALSE(w.reason.isEmpty()) << c.name;
    EXPECT_EQ(readBytes(path), before) << c.name;
  }
  // Without a header line there is nowhere to name the column, so the note is refused.
  const QString headless = testing_env::writeLog("headless", "no header here\r\n1,2\r\n");
  EXPECT_FALSE(files::writeNote(headless, false, {0, -1, 2}, "x").ok);
  EXPECT_EQ(readBytes(headless), QByteArray("no header here\r\n1,2\r\n"));
}

TEST_F(NoteRewriteTest, AReadOnlyDataFolderLeavesTheLogIntact) {
  const QByteArray before = readBytes(path);
  exporttest::ReadOnlyFolder guard(core::dataFolder());
  ASSERT_TRUE(guard.effective());
  const files::NoteWrite w = files::writeNote(path, false, {0, -1, 5}, "x");
  EXPECT_FALSE(w.ok);
  EXPECT_FALSE(w.reason.isEmpty());
  EXPECT_EQ(readBytes(path), before);
  // A partly written copy left beside the log would show up in this list.
  EXPECT_EQ(QDir(core::dataFolder()).entryList(QDir::Files), QStringList{"noted.txt"});
}

}  // namespace
