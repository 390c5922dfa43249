#include "files/file_bytes.h"

#include "core/system_error.h"
#include "files/safe_file_ops.h"

namespace files {

void ChunkWriter::write(const char* data, qint64 size) {
  if (m_failed || size <= 0) return;
  if (m_buffer.size() + size > kChunk) flush();
  if (size >= kChunk) {
    core::clearSystemError();
    if (m_file.write(data, size) != size) fail();
    return;
  }
  m_buffer.append(data, size);
}

void ChunkWriter::fail() {
  // A short write (a full disk) leaves no device error: keep the system's reason now.
  m_failed = true;
  m_systemError = core::lastSystemError();
}

void ChunkWriter::flush() {
  if (!m_failed && !m_buffer.isEmpty()) {
    core::clearSystemError();
    if (m_file.write(m_buffer) != m_buffer.size()) fail();
  }
  m_buffer.resize(0);
}

bool ChunkWriter::commit(QString* reason) {
  flush();
  return commitWhole(m_file, !m_failed, m_systemError, reason);
}

}  // namespace files
