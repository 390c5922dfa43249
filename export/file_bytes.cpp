#include "export/file_bytes.h"

#include "core/system_error.h"

namespace exporting {

FileBytes::FileBytes(const QString& path) : m_file(path) {
  if (!m_file.open(QIODevice::ReadOnly)) return;
  m_size = m_file.size();
  if (m_size > 0) {
    m_map = m_file.map(0, m_size);
    if (m_map) {
      m_data = reinterpret_cast<const char*>(m_map);
    } else {
      m_copy = m_file.readAll();
      if (m_copy.size() != m_size) return;
      m_data = m_copy.constData();
    }
  }
  m_ok = true;
}

FileBytes::~FileBytes() { close(); }

void FileBytes::close() {
  if (m_map) m_file.unmap(m_map);
  m_map = nullptr;
  m_copy.clear();
  m_data = "";
  m_file.close();
}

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
