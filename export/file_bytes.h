// Read access to a whole file's bytes (mapped when the system allows), and a buffered QSaveFile writer.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <functional>

namespace exporting {

// The bytes of a file for reading: mapped, so a large log is not copied into memory.
class FileBytes {
 public:
  explicit FileBytes(const QString& path);
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  bool ok() const { return m_ok; }
  QString errorString() const { return m_file.errorString(); }
  const char* data() const { return m_data; }
  qint64 size() const { return m_size; }
  // Unmaps and closes before the file is replaced.
  void close();

 private:
  QFile m_file;
  QByteArray m_copy;  // when mapping is not possible
  uchar* m_map = nullptr;
  const char* m_data = "";
  qint64 m_size = 0;
  bool m_ok = false;
};

// Collects small pieces into large writes; the first failure sticks.
class ChunkWriter {
 public:
  explicit ChunkWriter(QSaveFile& file) : m_file(file) { m_buffer.reserve(kChunk); }
  void write(const char* data, qint64 size);
  void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
  // The bytes in pieces of a few megabytes, asking `more` between them with the bytes written so
  // far; false, with the rest unwritten, once it answers false.
  bool writeInPieces(const char* data, qint64 size, const std::function<bool(qint64 done)>& more);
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

}  // namespace exporting
