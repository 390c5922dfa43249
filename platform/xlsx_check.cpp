/*
 * Checks a zipped workbook for truncated XML by starting at its back: the end record locates the
 * directory, and the directory entry of an XML part leads to its local header and data. partEnds
 * streams that data through fixed-size buffers and keeps its first and last bytes, which
 * rootClosed then compares. The walk stops at the first failure and stores its text in *reason
 * when the caller gave a pointer. Checksums and the XML between the two ends are not examined.
 */
#include "xlsx_check.h"

#include <QByteArray>
#include <QFile>
#include <zlib.h>

namespace platform {

namespace {

// The quint8 casts stop a byte such as 0xBA from being sign-extended where char is signed.
quint32 le16(const char* p) { return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8; }
// Low half first: the bytes 50 4B 05 06 give 0x4B50 and 0x0605, together 0x06054B50, which is
// kEndOfDirectory.
quint32 le32(const char* p) { return le16(p) | le16(p + 2) << 16; }

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr qint64 kLongestEnd = 22 + 65535;  // the end record and the longest comment it may carry

// The XML text's root element is closed at its end: "</name>" or a root that closes itself.
bool rootClosed(const QByteArray& head, QByteArray tail) {
  qsizetype at = 0;
  // Steps over the XML declaration, comments and a doctype, so that the search stops on the root
  // element's own '<'.
  while ((at = head.indexOf('<', at)) >= 0 && at + 1 < head.size() && (head[at + 1] == '?' || head[at + 1] == '!'))
    ++at;
  if (at < 0 || at + 1 >= head.size()) return false;
  qsizetype end = at + 1;
  while (end < head.size() && !QByteArrayView(" \t\r\n/>").contains(head[end])) ++end;
  const QByteArray name = head.mid(at + 1, end - at - 1);
  tail = tail.trimmed();
  if (name.isEmpty()) return false;
  if (tail.endsWith("</" + name + ">")) return true;
  // A root that closes itself is whole when it is the only element.
  return tail.endsWith("/>") && head.indexOf('<', at + 1) < 0;
}

// Inflates one deflated (or stored) part, keeping its start and its end.
bool partEnds(QFile& file, qint64 dataAt, quint32 method, qint64 packedSize, QByteArray* head, QByteArray* tail) {
  constexpr qsizetype kKeep = 1024;
  if (!file.seek(dataAt)) return false;
  auto keep = [&](const char* bytes, qsizetype n) {
    if (head->size() < kKeep) head->append(bytes, std::min(n, kKeep - head->size()));
    tail->append(bytes, n);
    // Trimming waits until the tail passes 2048 bytes, so small appends seldom shift the buffer,
    // and the last 1024 bytes are still kept.
    if (tail->size() > 2 * kKeep) tail->remove(0, tail->size() - kKeep);
  };
  QByteArray in(1 << 16, Qt::Uninitialized);
  if (method == 0) {
    for (qint64 left = packedSize; left > 0;) {
      const qint64 got = file.read(in.data(), std::min<qint64>(left, in.size()));
      if (got <= 0) return false;
      keep(in.constData(), got);
      left -= got;
    }
    return true;
  }
  if (method != 8) return true;  // a compression this check does not know: not judged
  z_stream z{};
  // Negative window bits select raw deflate: zip parts carry no zlib header or checksum.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  QByteArray out(1 << 16, Qt::Uninitialized);
  int status = Z_OK;
  for (qint64 left = packedSize; status != Z_STREAM_END;) {
    if (z.avail_in == 0) {
      // Packed data used up before the stream's end leaves status at Z_OK, which the return below
      // turns into a failure.
      if (left <= 0) break;
      const qint64 got = file.read(in.data(), std::min<qint64>(left, in.size()));
      if (got <= 0) break;
      left -= got;
      z.next_in = reinterpret_cast<Bytef*>(in.data());
      z.avail_in = uInt(got);
    }
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    keep(out.constData(), out.size() - qsizetype(z.avail_out));
  }
  inflateEnd(&z);
  return status == Z_STREAM_END;
}

}  // namespace

bool workbookPartsWhole(const QString& path, QString* reason) {
  auto refuse = [&](const QString& why) {
    if (reason) *reason = why;
    return false;
  };
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return refuse(file.errorString());
  const qint64 size = file.size();
  const qint64 from = std::max<qint64>(0, size - kLongestEnd);
  file.seek(from);
  const QByteArray end = file.read(size - from);
  // The end record takes at least 22 bytes, so the search starts there and moves back over a
  // possible comment. A file under 22 bytes starts below zero and is refused.
  qsizetype at = end.size() - 22;
  while (at >= 0 && le32(end.constData() + at) != kEndOfDirectory) --at;
  if (at < 0) return refuse(QStringLiteral("the package has no directory"));
  const quint32 entries = le16(end.constData() + at + 10);
  const quint32 directorySize = le32(end.constData() + at + 12);
  const quint32 directoryAt = le32(end.constData() + at + 16);
  if (!file.seek(directoryAt)) return refuse(QStringLiteral("the package's directory cannot be read"));
  const QByteArray directory = file.read(directorySize);
  if (directory.size() != qsizetype(directorySize)) return refuse(QStringLiteral("the package's directory is cut"));
  qsizetype p = 0;
  for (quint32 k = 0; k < entries; ++k) {
    if (p + 46 > directory.size() || le32(directory.constData() + p) != kDirectoryEntry)
      return refuse(QStringLiteral("the package's directory is damaged"));
    const char* e = directory.constData() + p;
    const quint32 method = le16(e + 10);
    const quint32 packed = le32(e + 20);
    const quint32 nameLength = le16(e + 28);
    const quint32 localAt = le32(e + 42);
    const QByteArray name = directory.mid(p + 46, nameLength);
    p += 46 + nameLength + le16(e + 30) + le16(e + 32);
    // Sizes past 4 GB live in an extension this check leaves alone.
    if (!(name.endsWith(".xml") || name.endsWith(".rels")) || packed == 0xFFFFFFFFu || localAt == 0xFFFFFFFFu) continue;
    char local[30];
    if (!file.seek(localAt) || file.read(local, 30) != 30 || le32(local) != kLocalHeader)
      return refuse(QStringLiteral("the part %1 cannot be read").arg(QString::fromUtf8(name)));
    QByteArray head, tail;
    // The local header has its own name and extra lengths, and its extra field may differ in size
    // from the directory's, so the data offset is worked out from these.
    const qint64 dataAt = qint64(localAt) + 30 + le16(local + 26) + le16(local + 28);
    if (!partEnds(file, dataAt, method, packed, &head, &tail) || !rootClosed(head, tail))
      return refuse(
          QStringLiteral("the part %1 is cut short (is the temporary folder full?)").arg(QString::fromUtf8(name)));
  }
  return true;
}

}  // namespace platform
