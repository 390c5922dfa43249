/*
 * Moves a cursor through a log's bytes one line at a time, keeping each line's end apart from its
 * text. Rows are counted from the cursor, so skipHeaderPart() has to run before skip() if row 0 is
 * to be the first data line.
 */
#include "export/log_lines.h"

#include <cstring>

namespace exporting {

namespace {
constexpr int kHeaderSearchLines = 10;
}

LogLines::LogLines(const char* data, qint64 size)
    : m_begin(data),
      m_end(data + size),
      m_p(data),
      m_lfOnly(std::memchr(data, '\r', static_cast<std::size_t>(size)) == nullptr) {}

RawLine LogLines::next() {
  const char* nextLine = nullptr;
  bool ended = false;
  const logdata::scan::Span content = logdata::scan::lineAt(m_p, m_end, m_lfOnly, nextLine, ended);
  m_p = nextLine;
  return {content, {content.e, nextLine}};
}

bool LogLines::skipHeaderPart() {
  for (int i = 0; i < kHeaderSearchLines && !atEnd(); ++i) {
    const RawLine line = next();
    logdata::scan::Span text = line.content;
    // Only the local span steps over the byte order mark, so the stored header still has it.
    if (i == 0 && text.size() >= 3 && std::memcmp(text.b, "\xEF\xBB\xBF", 3) == 0) text.b += 3;
    if (text.size() >= 4 && std::memcmp(text.b, "Date", 4) == 0) {
      m_header = line;
      return true;
    }
  }
  return false;
}

void LogLines::skip(qint64 rows) {
  for (qint64 r = 0; r < rows && !atEnd(); ++r) next();
}

}  // namespace exporting
