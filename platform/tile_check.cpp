#include "tile_check.h"

#include <QBuffer>
#include <QImageReader>

namespace platform {

namespace {

// A PNG ends with its IEND chunk, a JPEG with its end-of-image marker: without them the file was
// cut short, and decoders fill the missing rows with grey rather than fail.
bool endsWhole(const QByteArray& bytes, const QByteArray& format) {
  if (format == "png") return bytes.endsWith(QByteArrayLiteral("IEND\xAE\x42\x60\x82"));
  QByteArrayView tail(bytes);
  while (!tail.isEmpty() && tail.back() == '\0') tail.chop(1);  // some servers pad JPEGs
  return tail.endsWith(QByteArrayLiteral("\xFF\xD9"));
}

}  // namespace

bool isTileSize(const QSize& size) {
  return size.width() == size.height() && (size.width() == 256 || size.width() == 512);
}

std::optional<QImage> decodeTile(const QByteArray& bytes, qint64 maxBytes) {
  if (bytes.isEmpty() || bytes.size() > maxBytes) return std::nullopt;
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  const QByteArray format = reader.format();
  if (format != "png" && format != "jpeg") return std::nullopt;
  if (!isTileSize(reader.size()) || !endsWhole(bytes, format)) return std::nullopt;
  QImage image;
  if (!reader.read(&image) || !isTileSize(image.size())) return std::nullopt;
  return image;
}

}  // namespace platform
