#include "export/file_bytes.h"

#include "core/system_error.h"

namespace exporting {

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

bool ChunkWriter::writeInPieces(const char* data, qint64 size, const std::function<bool(qint64 done)>& more) {
  constexpr qint64 kPiece = 8 * kChunk;
  for (qint64 done = 0; done < size; done += kPiece) {
    if (more && !more(done)) return false;
    write(data + done, std::min(kPiece, size - done));
  }
  return true;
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
  // The device's own buffer goes out before the commit, so a failure there cancels the file.
  if (!m_failed) {
    core::clearSystemError();
    if (!m_file.flush()) fail();
  }
  if (m_failed) {
    if (reason) *reason = core::writeFailureReason(m_file, m_systemError);
    m_file.cancelWriting();
    return false;
  }
  core::clearSystemError();
  if (!m_file.commit()) {
    if (reason) *reason = core::writeFailureReason(m_file, core::lastSystemError());
    return false;
  }
  return true;
}

}  // namespace exporting
