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
    if (c == QLatin1Char(',')) c = QLatin1Char(';');
    else if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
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

NoteWrite writeNote(const QString& path, const NotePlace& place, const QString& note,
                    const platform::ProgressCallback& progress) {
  NoteWrite result;
  FileBytes in(path);
  if (!in.ok()) {
    result.reason = in.errorString();
    return result;
  }
  LogLines lines(in.data(), in.size());
  if (!lines.skipHeaderPart()) {
    result.reason = noHeaderReason();
    return result;
  }
  const RawLine& header = lines.header();
  const QByteArrayView headerText(header.content.b, static_cast<qsizetype>(header.content.size()));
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
  // Progress in bytes of the old file, polled per piece of a bulk copy or every few thousand lines.
  platform::ProgressPoll bytePoll(progress, in.size(), 1);
  platform::ProgressPoll linePoll(progress, in.size(), 1 << 20);
  const auto stopped = [&] {
    out.cancelWriting();
    result.cancelled = true;
    return result;
  };
  const auto copy = [&](const char* from, const char* to) {
    return w.writeInPieces(from, to - from, [&](qint64 done) { return bytePoll(from - lines.begin() + done); });
  };

  if (adding) {
    writeSpan(w, lines.begin(), header.content.b);
    w.write(withField(headerText, column, kNotesHeaderField));
    writeSpan(w, header.end.b, header.end.e);
    for (int r = 0; r < place.row && !lines.atEnd(); ++r) {
      if (!linePoll(lines.position() - lines.begin())) return stopped();
      writeWithEmptyNote(w, lines.next());
    }
  } else {
    // Lines other than the noted one are copied in bulk.
    const char* from = lines.begin();
    lines.skip(place.row);
    if (!copy(from, lines.position())) return stopped();
  }
  if (place.row < 0 || lines.atEnd()) {
    result.reason = rowMissingReason(place.row);
    out.cancelWriting();
    return result;
  }
  const RawLine selected = lines.next();
  const QByteArrayView selectedText(selected.content.b, static_cast<qsizetype>(selected.content.size()));
  result.line = withField(selectedText, column, noteField(note));
  w.write(result.line);
  writeSpan(w, selected.end.b, selected.end.e);
  if (adding) {
    while (!lines.atEnd()) {
      if (!linePoll(lines.position() - lines.begin())) return stopped();
      writeWithEmptyNote(w, lines.next());
    }
  } else if (!copy(lines.position(), lines.end())) {
    return stopped();
  }
  in.close();
  if (!w.commit(&result.reason)) return result;
  result.ok = true;
  result.columnAdded = adding;
  result.column = column;
  return result;
}

}  // namespace exporting
