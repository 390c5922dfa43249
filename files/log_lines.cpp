/*
 * Reads a log line by line through a sliding buffer and passes its bytes on unchanged, line ends
 * included. fillLine gets a whole line buffered, next cuts it out and moves m_pos past it, and
 * readMore refills; m_pos to m_len is the unread part. The loops test atEnd before next. A read
 * error also ends them, so ok() must be asked afterwards.
 */
#include "files/log_lines.h"

#include "files/file_bytes.h"

#include <cstring>

namespace files {

namespace {
constexpr qsizetype kBuffer = 1 << 20;
}  // namespace

LogLines::LogLines(const QString& path, bool lfOnly) : m_file(path), m_lfOnly(lfOnly) {
  if (!m_file.open(QIODevice::ReadOnly)) return;
  m_buffer.resize(kBuffer);
  m_ok = true;
}

// Unread bytes move to the front before reading: with m_pos 1,000,000 and m_len 1,048,576, 48,576
// bytes are kept and up to 1,000,000 are read. Spans handed out by next point into this buffer and
// are stale after such a move.
bool LogLines::readMore() {
  if (m_eof) return false;
  if (m_pos > 0) {
    std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, static_cast<std::size_t>(m_len - m_pos));
    m_len -= m_pos;
    m_pos = 0;
  }
  if (m_len == m_buffer.size()) m_buffer.resize(m_buffer.size() * 2);  // a line longer than the buffer
  const qint64 n = m_file.read(m_buffer.data() + m_len, m_buffer.size() - m_len);
  if (n <= 0) {
    m_eof = true;
    if (n < 0) m_ok = false;
    return false;
  }
  m_len += n;
  return true;
}

void LogLines::fillLine() {
  const char stop = m_lfOnly ? '\n' : '\r';
  qsizetype searched = m_pos;
  for (;;) {
    const char* data = m_buffer.constData();
    const char* q =
        static_cast<const char*>(std::memchr(data + searched, stop, static_cast<std::size_t>(m_len - searched)));
    // A CR at the buffer's end may be followed by the LF of the same line end.
    if (q && (m_lfOnly || q + 1 < data + m_len || m_eof)) return;
    // Kept relative to m_pos, as readMore shifts the data. A CR in the last byte is not counted as
    // scanned, so the search finds it again with the following byte present.
    const qsizetype scanned = (q ? q - data : m_len) - m_pos;
    if (!readMore()) return;
    searched = m_pos + scanned;
  }
}

bool LogLines::atEnd() {
  if (m_pos >= m_len) readMore();
  return m_pos >= m_len;
}

RawLine LogLines::next() {
  fillLine();
  const char* begin = m_buffer.constData() + m_pos;
  const char* end = m_buffer.constData() + m_len;
  const char* nextLine = nullptr;
  bool ended = false;
  const logdata::scan::Span content = logdata::scan::lineAt(begin, end, m_lfOnly, nextLine, ended);
  m_pos = nextLine - m_buffer.constData();
  return {content, {content.e, nextLine}};
}

// Gathers lines up to and including the header. When none is found, m_headerPart still holds the
// lines read and the reading position is past them.
bool LogLines::skipHeaderPart() {
  for (int i = 0; i < logdata::scan::kHeaderSearchLines && !atEnd(); ++i) {
    const RawLine line = next();
    m_headerPart.append(line.content.b, line.end.e - line.content.b);
    if (logdata::scan::isHeaderText(logdata::scan::headerText(line.content, i))) {
      m_headerContent = QByteArray(line.content.b, static_cast<qsizetype>(line.content.size()));
      m_headerEnd = QByteArray(line.end.b, static_cast<qsizetype>(line.end.size()));
      return true;
    }
  }
  return false;
}

void LogLines::skip(qint64 rows) {
  for (qint64 r = 0; r < rows && !atEnd(); ++r) next();
}

bool LogLines::copy(qint64 rows, ChunkWriter& out, platform::ProgressPoll* poll) {
  for (qint64 r = 0; r < rows && !atEnd(); ++r) {
    if (poll && !(*poll)(r)) return false;
    const RawLine line = next();
    out.write(line.content.b, line.end.e - line.content.b);
  }
  return true;
}

bool LogLines::copyRest(ChunkWriter& out, platform::ProgressPoll* poll) {
  qint64 done = 0;
  do {
    if (poll && !(*poll)(done)) return false;
    out.write(m_buffer.constData() + m_pos, m_len - m_pos);
    // Progress is counted in bytes here, while copy reports rows.
    done += m_len - m_pos;
    m_pos = m_len;
  } while (readMore());
  return true;
}

}  // namespace files
