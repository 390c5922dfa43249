// Stores a note in a log file: the whole file is written anew with the note in the row's Notes field.
#pragma once

#include "platform/progress.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace files {

struct NotePlace {
  int row = 0;           // data row, counted from 0 after the header line
  int notesColumn = -1;  // the log's Notes column; -1 when it has none yet
  int newColumn = 0;     // where a new Notes column goes: the first column the header lacks
};

struct NoteWrite {
  bool ok = false;
  QString reason;   // why the file is unchanged, when !ok
  QByteArray line;  // the row's new bytes, without line end
  bool columnAdded = false;
  int column = -1;  // the field that holds the note
  bool cancelled = false;
};

// The note as a field: one blank, then the text in Latin-1 ("?" for what Latin-1 lacks), with
// commas turned into ";" so the note stays one field, and line breaks and other control
// characters into blanks so it stays on its line.
QByteArray noteField(const QString& note);

// The line with field `column` (0-based, comma separated) replaced by `value`; a line with fewer
// fields gets the commas it lacks first. All other bytes stay as they are.
QByteArray withField(QByteArrayView line, int column, QByteArrayView value);

// Rewrites the log at `path` through a complete new file. Without a Notes column the header line
// gains ", Notes" and every other data line ", " (an empty note); when header names follow the
// first unnamed field, the new column goes after the header's last field, so no existing field
// changes (and a last field already named Notes is taken as the Notes column). Line ends and every other byte
// are kept. On failure the file is untouched.
// When stopped through `progress` the file is untouched too (cancelled is then set). `lfOnly`:
// the file holds no CR, as its loaded store knows.
NoteWrite writeNote(const QString& path, bool lfOnly, const NotePlace& place, const QString& note,
                    const platform::ProgressCallback& progress = {});

}  // namespace files
