// Reads the lines of a log file as the loader reads them, a buffer at a time, keeping each line's own end.
#pragma once

#include "logdata/field_scan.h"
#include "platform/progress.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace files {

class ChunkWriter;

// One line of the file: its content and the bytes of its end (empty for a last line without one).
struct RawLine {
  logdata::scan::Span content;
  logdata::scan::Span end;
};

// The file is read through a small buffer, so rewriting a big log never holds it whole.
class LogLines {
 public:
  // `lfOnly`: the file holds no CR (as its loaded store knows), so its lines end at LF.
  LogLines(const QString& path, bool lfOnly);
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  // Opened, and no read has failed so far.
  bool ok() const { return m_ok; }
  QString errorString() const { return m_file.errorString(); }
  // The size of the open file.
  qint64 size() const { return m_file.size(); }

  // Moves past the header part: up to ten lines, ending with the first one that starts with
  // "Date" (after a UTF-8 byte order mark on the first line). False when no such line is there:
  // the ten lines are then the header part, as the format says.
  bool skipHeaderPart();
  // The bytes skipHeaderPart() passed, and of them the header line's content and end.
  const QByteArray& headerPart() const { return m_headerPart; }
  const QByteArray& headerContent() const { return m_headerContent; }
  const QByteArray& headerEnd() const { return m_headerEnd; }

  // No line is left (or reading failed).
  bool atEnd();
  // Reads the next line (only when !atEnd()); its bytes stay valid until the next call.
  RawLine next();
  // Skips `rows` lines; fewer when the file ends first.
  void skip(qint64 rows);
  // Writes the next `rows` lines as they are; fewer when the file ends first. `poll`, when given,
  // is told the lines done; false when it stopped the copy.
  bool copy(qint64 rows, ChunkWriter& out, platform::ProgressPoll* poll = nullptr);
  // Writes the rest of the file as it is; `poll` is told the bytes done, false when it stopped.
  bool copyRest(ChunkWriter& out, platform::ProgressPoll* poll = nullptr);
  // Closes the file before it is replaced.
  void close() { m_file.close(); }

 private:
  // Makes the buffer hold the whole next line, or the rest of the file.
  void fillLine();
  bool readMore();

  QFile m_file;
  QByteArray m_buffer;
  qsizetype m_pos = 0;  // start of the next line in the buffer
  qsizetype m_len = 0;  // bytes in the buffer
  bool m_eof = false;
  bool m_ok = false;
  bool m_lfOnly = false;
  QByteArray m_headerPart, m_headerContent, m_headerEnd;
};

}  // namespace files
