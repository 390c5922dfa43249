// Walks the lines of a log file's bytes as the loader reads them, keeping each line's own end.
#pragma once

#include "logdata/field_scan.h"

#include <QByteArray>

namespace exporting {

// One line of the file: its content and the bytes of its end (empty for a last line without one).
struct RawLine {
  logdata::scan::Span content;
  logdata::scan::Span end;
};

class LogLines {
 public:
  LogLines(const char* data, qint64 size);

  // Moves past the header part: up to ten lines, ending with the first one that starts with
  // "Date" (after a UTF-8 byte order mark on the first line). False when no such line is there:
  // the ten lines are then the header part, as the format says.
  bool skipHeaderPart();
  // Start of the next line not read yet.
  const char* position() const { return m_p; }
  const char* begin() const { return m_begin; }
  const char* end() const { return m_end; }
  bool atEnd() const { return m_p >= m_end; }
  // The header line found by skipHeaderPart().
  const RawLine& header() const { return m_header; }
  // Reads the next line (only when !atEnd()).
  RawLine next();
  // Skips `rows` lines; fewer when the file ends first.
  void skip(qint64 rows);

 private:
  const char* m_begin;
  const char* m_end;
  const char* m_p;
  bool m_lfOnly;
  RawLine m_header;
};

}  // namespace exporting
