// Random and damaged logs: the loader never crashes and reads every row as the plain text readers would.
#include "core/utilities.h"
#include "log_test_helpers.h"
#include "logdata/column_table.h"
#include "logdata/log_loader.h"
#include "logdata/packed_bytes.h"
#include "support/test_env.h"

#include <cstring>

#include <gtest/gtest.h>
#include <random>

using logdata::ColumnTable;
using logdata::LoadResult;

namespace {

// Builds random logs from nested parts: log() puts header() and line() together, line() joins
// results of field(), and field() draws on number(), coordinate() and bytes(). All of them take
// from one generator, so a draw added or removed anywhere changes everything produced after it. A
// fixed seed lets a failing log be made again in the same build, provided the logs before it are
// drawn too.
class Junk {
 public:
  explicit Junk(unsigned seed) : m_rng(seed) {}
  // Gives 0 to n - 1; n must not be 0, as the remainder would be undefined.
  unsigned pick(unsigned n) { return static_cast<unsigned>(m_rng() % n); }
  // pick(100) is 0 to 99, so 30 is true for 30 of the 100 values, 0 for none and 100 for all.
  bool chance(unsigned percent) { return pick(100) < percent; }

  QByteArray number() {
    QByteArray s;
    if (chance(30)) s += '-';
    s += QByteArray::number(pick(100000));
    if (chance(50)) s += '.' + QByteArray::number(pick(10000));
    return s;
  }
  QByteArray coordinate() {
    QByteArray s = QByteArray::number(pick(180)).rightJustified(3, '0');
    // Degrees run from 000 to 179 whatever the hemisphere letter, and one sign in five is a "?" in
    // place of the degree byte.
    s += chance(80) ? '\xBA' : '?';
    s += QByteArray::number(pick(60)).rightJustified(2, '0') + '.' + QByteArray::number(pick(10000));
    const char hemispheres[] = "NSEWx";
    // One coordinate in ten has no letter at all. pick(5) reaches the invalid "x" but not the zero
    // byte that ends the array.
    if (!chance(10)) s += hemispheres[pick(5)];
    return s;
  }
  // All 256 values can occur, among them NUL, comma, CR and LF, so junk inside one field can also
  // split it or end the line.
  QByteArray bytes(int length) {
    QByteArray s;
    for (int k = 0; k < length; ++k) s += static_cast<char>(pick(256));
    return s;
  }
  QByteArray field() {
    // The repeated cases weight the choice: 3 of 14 fields are plain numbers and 2 of 14 are
    // coordinates; the others are shapes that trimming and number reading must treat alike in both
    // readers.
    switch (pick(14)) {
      case 0:
      case 1:
      case 2: return number();
      case 3:
      case 4: return coordinate();
      case 5: return QByteArray();
      case 6: return "  \t" + number() + "\t\t\t ";
      case 7: return "text" + QByteArray::number(pick(1000));
      case 8: return bytes(1 + static_cast<int>(pick(20)));
      // Exponents run from -20 to 19, after either "e" or "D".
      case 9: return number() + (chance(50) ? "e" : "D") + QByteArray::number(static_cast<int>(pick(40)) - 20);
      // The count constructor is needed for the NUL: a "\0" literal would be taken as an empty
      // string.
      case 10: return number() + QByteArray(1, '\0') + number();
      // The long field is rare to keep the logs small. The LF in the other choice stays inside the
      // field when the log has a CR somewhere, and ends the line when it has none.
      case 11: return chance(5) ? QByteArray(10000, 'x') + number() : number() + "\n" + number();
      // Gives "-+5", "- 7", ".+5" or ". 7": a sign or point that no digit follows directly.
      case 12: return QByteArray(chance(50) ? "-" : ".") + (chance(50) ? "+5" : " 7");
      default: return "1 000";
    }
  }
  QByteArray line(int fields) {
    QByteArray s;
    for (int k = 0; k < fields; ++k) {
      if (k) s += ',';
      s += field();
    }
    // With no fields this makes a line of one comma, otherwise a trailing comma that ends the last
    // field without starting another.
    if (chance(10)) s += ',';
    return s;
  }
  QByteArray header() {
    const char* names[] = {"Date",       "Time",  "RPM",     "EGT", "Longitude", "Latitude",
                           "GPS Height", "Notes", "Voltage", "rpm", " Fuel ",    "A name of 15 ch"};
    QByteArray s = "Date";
    // Up to 29 names follow "Date", repeated ones included, so some headers are longer than the 25
    // columns a table keeps.
    const int count = static_cast<int>(pick(30));
    for (int k = 0; k < count; ++k) s += QByteArray(",") + names[pick(std::size(names))];
    return s;
  }
  QByteArray log() {
    const char* ends[] = {"\r\n", "\r", "\n"};
    // One line end serves the whole log; other ends get in through field().
    const char* end = ends[pick(3)];
    QByteArray s;
    const int preamble = static_cast<int>(pick(12));
    for (int k = 0; k < preamble; ++k) s += "pre " + QByteArray::number(k) + end;
    s += header();
    const int rows = static_cast<int>(pick(40));
    for (int k = 0; k < rows; ++k) {
      s += end;
      // Rows have 0 to 29 fields whatever the header's count, and about 3 in 100 have 200, so both
      // missing and extra fields occur.
      s += line(chance(3) ? 200 : static_cast<int>(pick(30)));
    }
    // Without this end the last row may count as cut and be left out.
    if (chance(70)) s += end;
    return s;
  }
  QByteArray mutated(QByteArray s) {
    const int edits = 1 + static_cast<int>(pick(8));
    // Removals can empty the array; the loop then stops, as pick(0) has no valid result.
    for (int k = 0; k < edits && !s.isEmpty(); ++k) {
      const auto at = static_cast<qsizetype>(pick(static_cast<unsigned>(s.size())));
      switch (pick(3)) {
        case 0: s[at] = static_cast<char>(pick(256)); break;
        case 1: s.insert(at, bytes(1 + static_cast<int>(pick(5)))); break;
        default: s.remove(at, 1 + static_cast<qsizetype>(pick(5))); break;
      }
    }
    return s;
  }

 private:
  std::mt19937 m_rng;
};

// Compares the bytes because == would accept 0.0 for -0.0 and reject a NaN against itself. Floats
// passed in widen to double without loss.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Reads the log the plain way (text lines, field splitter, cell formatter) and compares every reader.
void expectReadAsText(const QByteArray& bytes, const std::string& what) {
  SCOPED_TRACE(what);
  ColumnTable table;
  const LoadResult r = logtest::load(bytes, table);

  std::vector<QByteArray> lines = logtest::referenceLines(bytes);
  int headerIndex = -1;
  for (int i = 0; i < std::min<int>(10, static_cast<int>(lines.size())); ++i) {
    QByteArray l = lines[i];
    // The byte order mark is skipped on the first line alone; on a later line the same bytes keep
    // "Date" from being at the start.
    if (i == 0 && l.startsWith("\xEF\xBB\xBF")) l.remove(0, 3);
    if (l.startsWith("Date")) {
      headerIndex = i;
      break;
    }
  }
  // Must return here: the code below indexes the lines with headerIndex.
  if (headerIndex < 0) {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, logdata::LoadError::NoHeader);
    EXPECT_EQ(r.store.rowCount(), 0);
    return;
  }
  ASSERT_TRUE(r.ok);
  // A last line without line end and with fewer fields than the header is a cut row: left out.
  const bool lastEnded = bytes.contains('\r') ? bytes.endsWith('\r') || bytes.endsWith("\r\n") : bytes.endsWith('\n');
  // The header itself is never dropped. Commas are counted, not fields, so a trailing comma counts
  // as a field that was begun: under "Date,RPM,EGT" an unended "d,14" is cut, while "d,14," is a
  // full row.
  if (!lastEnded && static_cast<int>(lines.size()) > headerIndex + 1 &&
      lines.back().count(',') < lines[headerIndex].count(','))
    lines.pop_back();
  const int rows = static_cast<int>(lines.size()) - headerIndex - 1;
  ASSERT_EQ(r.rowCount, rows);
  ASSERT_EQ(r.store.rowCount(), rows);

  // A second table, built from the header alone, collects the expected minimum and maximum so that
  // the loader's own results can't leak into the comparison.
  ColumnTable expectedTable;
  QByteArray headerLine = lines[headerIndex];
  if (headerIndex == 0 && headerLine.startsWith("\xEF\xBB\xBF")) headerLine.remove(0, 3);
  expectedTable.build(QString::fromLatin1(headerLine), {});
  const int present = expectedTable.presentCount();
  ASSERT_EQ(table.presentCount(), present);
  const int lon = expectedTable.positions().lon;
  const int lat = expectedTable.positions().lat;

  // "0" stands for no fix yet. It is replaced until a row gives something else, so rows reading as
  // 0 are passed over.
  QString firstLon = QStringLiteral("0");
  QString firstLat = QStringLiteral("0");
  for (int row = 0; row < rows; ++row) {
    ASSERT_EQ(r.store.rawLine(row), lines[headerIndex + 1 + row]);
    QString line = QString::fromLatin1(lines[headerIndex + 1 + row]);
    const core::FieldArray fields = core::splitFields(line);
    QString hidden, visible;
    for (int c = 0; c < present; ++c) {
      const QString cell = logdata::cellText(fields[c], expectedTable[c].width);
      hidden += cell;
      if (expectedTable[c].shown()) visible += cell;
      ASSERT_EQ(r.store.fullField(c, row), fields[c]);
      // A cell ends with the gap to the next column, which field() leaves out: for RPM with width
      // 6 the cell " 65000  " gives " 65000".
      ASSERT_EQ(r.store.field(c, row), cell.left(expectedTable[c].width));
      const double value = core::leadingNumber(fields[c]);
      ASSERT_TRUE(sameBits(r.store.number(c, row), value)) << fields[c].toStdString();
      if (expectedTable[c].drawnInGraph()) {
        ASSERT_EQ(r.store.series(c).size(), rows);
        // The series holds floats, so the expected double is narrowed the same way before the bits
        // are compared.
        ASSERT_TRUE(sameBits(r.store.series(c).at(row), static_cast<float>(value)));
        // The sequential rule: the first row sets both, later ones replace when strictly beyond.
        if (row == 0 || core::leadingNumber(expectedTable[c].maximum) < value) expectedTable[c].maximum = fields[c];
        // The numbers are compared but the field's text is kept. A tie doesn't replace it, so the
        // first text of an extreme stays.
        if (row == 0 || core::leadingNumber(expectedTable[c].minimum) > value) expectedTable[c].minimum = fields[c];
      }
    }
    ASSERT_EQ(r.store.hiddenRow(row), hidden);
    ASSERT_EQ(r.store.visibleRow(row), visible);
    if (lon >= 0) {
      const QString x = logtest::referenceCoordinate(fields[lon]);
      ASSERT_EQ(r.store.coordinate(row, 'X'), x) << fields[lon].toStdString();
      if (firstLon == QLatin1String("0")) firstLon = x;
    }
    if (lat >= 0) {
      const QString y = logtest::referenceCoordinate(fields[lat]);
      ASSERT_EQ(r.store.coordinate(row, 'Y'), y);
      if (firstLat == QLatin1String("0")) firstLat = y;
    }
  }
  EXPECT_EQ(r.store.firstLon(), firstLon);
  EXPECT_EQ(r.store.firstLat(), firstLat);
  for (int c = 0; c < present; ++c) {
    EXPECT_EQ(table[c].maximum, expectedTable[c].maximum) << c;
    EXPECT_EQ(table[c].minimum, expectedTable[c].minimum) << c;
  }
}

TEST(LoaderFuzz, RandomLogsReadExactlyAsTheTextReadersDo) {
  Junk junk(20240611);
  // The index in the trace names the failing log. To get it again, draw the logs before it from
  // the same seed.
  for (int n = 0; n < 300; ++n) expectReadAsText(junk.log(), "random log " + std::to_string(n));
}

TEST(LoaderFuzz, DamagedLogsReadExactlyAsTheTextReadersDo) {
  Junk junk(99);
  // An edit may hit the "Date" of the header, a line end or the last row, so the refusal and
  // cut-row branches are exercised as well.
  for (int n = 0; n < 300; ++n) expectReadAsText(junk.mutated(junk.log()), "damaged log " + std::to_string(n));
}

TEST(LoaderFuzz, OddFilesNeverCrash) {
  Junk junk(5);
  // After "Date\r\n" each lone CR ends an empty line, which makes 100000 rows; the LF variant
  // gives as many, since that file has no CR.
  const QByteArray odd[] = {
      QByteArray(),
      "Date",
      "Date\r\n",
      "\r\n\r\n\r\n",
      QByteArray(100000, '\0'),
      QByteArray(100000, ','),
      "Date," + QByteArray(100000, ','),
      "Date\r\n" + QByteArray(100000, '\r'),
      "Date\n" + QByteArray(100000, '\n'),
      "Date,RPM\r\n" + QByteArray(200000, '7'),
      "Date,Longitude,Latitude\r\n" + QByteArray(5000, '\xBA') + ',' + QByteArray(5000, '?') + "N",
      junk.bytes(200000),
      "Date,RPM\r\n" + junk.bytes(200000),
  };
  int n = 0;
  for (const QByteArray& bytes : odd) expectReadAsText(bytes, "odd file " + std::to_string(n++));
}

TEST(LoaderFuzz, ParallelReadingGivesTheSameStore) {
  Junk junk(3);
  QByteArray bytes = "Date,Time,RPM,EGT,Longitude,Latitude,Voltage\r\n";
  // Junk fields can contain line ends, so the row count isn't known beforehand; the two loads are
  // compared with each other instead.
  for (int k = 0; k < 150000; ++k) bytes += junk.line(7) + "\r\n";
  ColumnTable one, many;
  const LoadResult a = logtest::load(bytes, one);
  logdata::LoadOptions parallel;
  parallel.threads = 4;
  const LoadResult b = logtest::load(bytes, many, parallel);
  ASSERT_EQ(a.rowCount, b.rowCount);
  for (int c = 0; c < one.presentCount(); ++c) {
    EXPECT_EQ(one[c].maximum, many[c].maximum);
    EXPECT_EQ(one[c].minimum, many[c].minimum);
    EXPECT_EQ(a.store.series(c), b.store.series(c));
  }
  EXPECT_EQ(a.store.firstLon(), b.store.firstLon());
  EXPECT_EQ(a.store.firstLat(), b.store.firstLat());
  EXPECT_EQ(a.store.bounds().minLon, b.store.bounds().minLon);
  EXPECT_EQ(a.store.bounds().maxLat, b.store.bounds().maxLat);
  EXPECT_EQ(a.warningCount, b.warningCount);
  ASSERT_EQ(a.warnings.size(), b.warnings.size());
  // The order of the warnings must not depend on which thread finishes first.
  for (std::size_t k = 0; k < a.warnings.size(); ++k) EXPECT_EQ(a.warnings[k].line, b.warnings[k].line);
  EXPECT_EQ(a.store.longitudes(), b.store.longitudes());
  EXPECT_EQ(a.store.latitudes(), b.store.latitudes());
  // Every chunk of the series, filled by whichever thread read its rows, holds those rows' values.
  int drawn = 0;
  for (int c = 0; c < many.presentCount(); ++c) {
    if (b.store.series(c).empty()) continue;
    ++drawn;
    for (int row = 0; row < b.rowCount; ++row)
      ASSERT_TRUE(sameBits(b.store.series(c).at(row), static_cast<float>(b.store.number(c, row)))) << c << " " << row;
  }
  // Columns without a series are skipped above; this keeps the loop from passing with nothing
  // checked.
  EXPECT_GE(drawn, 3);
}

// Logs big enough to be read and indexed in blocks on several threads, with a line end split
// across a block boundary: every row is the line the plain reading gives.
TEST(LoaderFuzz, SlicedReadingKeepsEveryLine) {
  struct Case {
    const char* name;
    const char* end;   // the usual line end
    const char* last;  // after the last line
    bool splitEnd;     // a two-byte line end lies across the first slice boundary
  };
  const Case cases[] = {
      {"CR LF, no end on the last line", "\r\n", "", true},
      {"LF only, last line ended", "\n", "\n", false},
      {"lone CR with empty lines, ended by CR", "\r", "\r\r", false},
  };
  logdata::LoadOptions sliced;
  sliced.threads = 4;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const QByteArray header = QByteArray("Date,Time,RPM,EGT") + k.end;
    QByteArray body;
    for (int row = 0; body.size() < (17 << 20); ++row)
      body += "01/01/15,10:00:01," + QByteArray::number(row % 90000) + ",500" + k.end;
    // Three commas, as many as in the header, so the line is a full row even where no line end
    // follows it.
    body += "01/01/15,10:00:02,1,2";
    body += k.last;
    QByteArray bytes;
    // Each step lengthens the first row by one byte and moves all later ones along. A row with its
    // CR LF has at most 29 bytes, so a line end reaches the boundary long before 400 steps.
    for (int pad = 0; pad < 400; ++pad) {
      bytes = header + QByteArray(pad, '7') + body;
      const qsizetype boundary = 4 * logdata::PackedBytes::kBlockBytes;
      // Cases that need no split end leave at once with no padding.
      if (!k.splitEnd || (bytes[boundary - 1] == '\r' && bytes[boundary] == '\n')) break;
      ASSERT_LT(pad, 399) << "no padding puts a line end across the boundary";
    }
    const std::vector<QByteArray> lines = logtest::referenceLines(bytes);
    const QString path = testing_env::writeLog(QStringLiteral("Sliced"), bytes);
    ColumnTable fromBytes, fromFile;
    const LoadResult a = logtest::load(bytes, fromBytes, sliced);
    const LoadResult b = logdata::loadLog(path, fromFile, sliced);
    for (const LoadResult* r : {&a, &b}) {
      ASSERT_TRUE(r->ok);
      // The reference lines include the header, which is not a row.
      ASSERT_EQ(r->rowCount, static_cast<int>(lines.size()) - 1);
      EXPECT_EQ(r->store.headerBytes(), header);
      for (int row = 0; row < r->rowCount; ++row) ASSERT_EQ(r->store.rawLine(row), lines[std::size_t(row) + 1]) << row;
    }
    EXPECT_EQ(fromBytes[2].maximum, fromFile[2].maximum);
  }
}

}  // namespace
