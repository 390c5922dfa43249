// A buffered QSaveFile writer: small pieces go out as large writes.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace files {

// Collects small pieces into large writes; the first failure sticks.
class ChunkWriter {
 public:
  explicit ChunkWriter(QSaveFile& file) : m_file(file) { m_buffer.reserve(kChunk); }
  void write(const char* data, qint64 size);
  void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
  // Flushes and commits; false (with the reason) when anything failed.
  bool commit(QString* reason);

 private:
  static constexpr qint64 kChunk = 1 << 20;
  void flush();
  void fail();
  QSaveFile& m_file;
  QByteArray m_buffer;
  bool m_failed = false;
  int m_systemError = 0;
};

}  // namespace files
