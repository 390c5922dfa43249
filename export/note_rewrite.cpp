/*
 * Puts one row's note into a log by writing the whole file again through a QSaveFile, which
 * replaces the log only on commit. writeNote() passes on the header part, the rows before the
 * noted one, that row with its field set by withField(), and then the rest, in file order. When
 * the log has no notes column, the header gains the field and each other row an empty one.
 */
#include "export/note_rewrite.h"

#include "export/file_bytes.h"
#include "export/file_messages.h"
#include "export/log_lines.h"
#include "logdata/column_table.h"

namespace exporting {

namespace {

const QByteArray kNotesHeaderField = QByteArrayLiteral(" Notes");
const QByteArray kEmptyNoteSuffix = QByteArrayLiteral(", ");

void writeSpan(ChunkWriter& w, const char* from, const char* to) { w.write(from, to - from); }

// A data line of a log that has no Notes column yet: its end gains an empty note.
void writeWithEmptyNote(ChunkWriter& w, const RawLine& line) {
  writeSpan(w, line.content.b, line.content.e);
  w.write(kEmptyNoteSuffix);
  writeSpan(w, line.end.b, line.end.e);
}

}  // namespace

// A comma would begin another column and a line feed could end the row, so neither may reach the
// file: "a,b" is stored as " a;b".
QByteArray noteField(const QString& note) {
  QString text = note;
  for (QChar& c : text) {
    if (c == QLatin1Char(',')) c = QLatin1Char(';');
    else if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
  }
  return QByteArrayLiteral(" ") + text.toLatin1();
}

// Columns count from 0. In "a,b,c", column 1 runs from start 2 to stop 3, so the value "X" gives
// "a,X,c".
QByteArray withField(QByteArrayView line, int column, QByteArrayView value) {
  qsizetype start = 0;
  int commas = 0;
  for (qsizetype i = 0; i < line.size() && commas < column; ++i) {
    if (line[i] == ',') {
      ++commas;
      start = i + 1;
    }
  }
  QByteArray out;
  // A line with too few fields is padded with commas: "a,b" has one, so column 3 adds two more and
  // gives "a,b,,X".
  if (commas < column) {
    out.reserve(line.size() + (column - commas) + value.size());
    out.append(line);
    out.append(column - commas, ',');
    out.append(value);
    return out;
  }
  qsizetype stop = line.indexOf(',', start);
  if (stop < 0) stop = line.size();
  out.reserve(line.size() - (stop - start) + value.size());
  out.append(line.first(start));
  out.append(value);
  out.append(line.sliced(stop));
  return out;
}

NoteWrite writeNote(const QString& path, const NotePlace& place, const QString& note) {
  NoteWrite result;
  const bool adding = place.notesColumn < 0;
  const int column = adding ? place.newColumn : place.notesColumn;
  if (column < 0 || column >= logdata::kMaxColumns) {
    result.reason = noRoomForNotesReason();
    return result;
  }
  LogLines lines(path);
  if (!lines.ok()) {
    result.reason = lines.errorString();
    return result;
  }
  if (!lines.skipHeaderPart()) {
    result.reason = noHeaderReason();
    return result;
  }
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) {
    result.reason = out.errorString();
    return result;
  }
  ChunkWriter w(out);

  if (adding) {
    const QByteArray& part = lines.headerPart();
    w.write(part.constData(), part.size() - lines.headerContent().size() - lines.headerEnd().size());
    w.write(withField(lines.headerContent(), column, kNotesHeaderField));
    w.write(lines.headerEnd());
    for (int r = 0; r < place.row && !lines.atEnd(); ++r) writeWithEmptyNote(w, lines.next());
  } else {
    // Lines other than the noted one are copied as they are.
    w.write(lines.headerPart());
    lines.copy(place.row, w);
  }
  // The noted row must still be ahead here. If the file ended early or could not be read,
  // cancelWriting() drops the new text and the log on disk stays as it was.
  if (place.row < 0 || lines.atEnd()) {
    result.reason = lines.ok() ? rowMissingReason(place.row) : lines.errorString();
    out.cancelWriting();
    return result;
  }
  const RawLine selected = lines.next();
  const QByteArrayView selectedText(selected.content.b, static_cast<qsizetype>(selected.content.size()));
  result.line = withField(selectedText, column, noteField(note));
  w.write(result.line);
  writeSpan(w, selected.end.b, selected.end.e);
  if (adding) {
    while (!lines.atEnd()) writeWithEmptyNote(w, lines.next());
  } else {
    lines.copyRest(w);
  }
  if (!lines.ok()) {
    result.reason = lines.errorString();
    out.cancelWriting();
    return result;
  }
  // The log is closed before the commit because some platforms refuse to replace a file that is
  // still open.
  lines.close();
  if (!w.commit(&result.reason)) return result;
  result.ok = true;
  result.columnAdded = adding;
  return result;
}

}  // namespace exporting
