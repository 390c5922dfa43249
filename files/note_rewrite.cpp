#include "files/note_rewrite.h"

#include "files/file_bytes.h"
#include "files/file_messages.h"
#include "files/log_lines.h"
#include "logdata/column_table.h"

namespace files {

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

// Where the note of a log goes whose Notes column the table does not know. The table's columns
// end at the first unnamed header field; when names follow it, that field is not free: the
// Notes column goes after the header's last field (or is that last field when it already is one).
struct NotesColumn {
  int column = 0;
  bool addToHeader = true;
};

NotesColumn notesColumnFor(QByteArrayView header, int tableColumns) {
  const QList<QByteArray> fields = header.toByteArray().split(',');
  bool namedAfter = false;
  for (qsizetype k = tableColumns; k < fields.size(); ++k) namedAfter = namedAfter || !fields[k].trimmed().isEmpty();
  if (!namedAfter) return {tableColumns, true};
  const int last = static_cast<int>(fields.size()) - 1;
  if (fields.back().trimmed() == "Notes") return {last, false};
  return {last + 1, true};
}

}  // namespace

QByteArray noteField(const QString& note) {
  QString text = note;
  for (QChar& c : text) {
    if (c == QLatin1Char(','))
      c = QLatin1Char(';');
    else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      c = QLatin1Char(' ');
  }
  return QByteArrayLiteral(" ") + text.toLatin1();
}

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

NoteWrite writeNote(const QString& path, bool lfOnly, const NotePlace& place, const QString& note,
                    const platform::ProgressCallback& progress) {
  NoteWrite result;
  LogLines lines(path, lfOnly);
  if (!lines.ok()) {
    result.reason = lines.errorString();
    return result;
  }
  if (!lines.skipHeaderPart()) {
    result.reason = noHeaderReason();
    return result;
  }
  const QByteArray& headerText = lines.headerContent();
  NotesColumn target{place.notesColumn, false};
  if (place.notesColumn < 0) target = notesColumnFor(headerText, place.newColumn);
  const bool adding = target.addToHeader;
  const int column = target.column;
  if (column < 0 || column >= logdata::kMaxColumns) {
    result.reason = noRoomForNotesReason();
    return result;
  }
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) {
    result.reason = out.errorString();
    return result;
  }
  ChunkWriter w(out);
  // Half the progress for the lines before the noted one, half for the bytes after it.
  platform::ProgressPoll before(platform::progressPart(progress, 0, 2), qint64(place.row) + 1);
  platform::ProgressPoll after(platform::progressPart(progress, 1, 2), lines.size(), 1 << 20);
  const auto stopped = [&] {
    out.cancelWriting();
    result.cancelled = true;
    return result;
  };

  if (adding) {
    const QByteArray& part = lines.headerPart();
    w.write(part.constData(), part.size() - lines.headerContent().size() - lines.headerEnd().size());
    w.write(withField(headerText, column, kNotesHeaderField));
    w.write(lines.headerEnd());
    for (int r = 0; r < place.row && !lines.atEnd(); ++r) {
      if (!before(r)) return stopped();
      writeWithEmptyNote(w, lines.next());
    }
  } else {
    // Lines other than the noted one are copied as they are.
    w.write(lines.headerPart());
    if (!lines.copy(place.row, w, &before)) return stopped();
  }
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
    qint64 done = 0;
    while (!lines.atEnd()) {
      if (!after(done)) return stopped();
      const RawLine line = lines.next();
      done += line.end.e - line.content.b;
      writeWithEmptyNote(w, line);
    }
  } else if (!lines.copyRest(w, &after)) {
    return stopped();
  }
  if (!lines.ok()) {
    result.reason = lines.errorString();
    out.cancelWriting();
    return result;
  }
  lines.close();
  if (!w.commit(&result.reason)) return result;
  result.ok = true;
  result.columnAdded = adding;
  result.column = column;
  return result;
}

}  // namespace files
