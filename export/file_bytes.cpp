#include "export/file_bytes.h"

namespace exporting {

void ChunkWriter::write(const char* data, qint64 size) {
  if (m_failed || size <= 0) return;
  if (m_buffer.size() + size > kChunk) flush();
  if (size >= kChunk) {
    if (m_file.write(data, size) != size) m_failed = true;
    return;
  }
  m_buffer.append(data, size);
}

void ChunkWriter::flush() {
  if (!m_failed && !m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size()) m_failed = true;
  m_buffer.resize(0);
}

bool ChunkWriter::commit(QString* reason) {
  flush();
  if (m_failed) {
    if (reason) *reason = m_file.errorString();
    m_file.cancelWriting();
    return false;
  }
  if (!m_file.commit()) {
    if (reason) *reason = m_file.errorString();
    return false;
  }
  return true;
}

}  // namespace exporting
