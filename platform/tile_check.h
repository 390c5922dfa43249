// What a map tile must be before it is decoded, kept or stored: a whole PNG or JPEG of a tile's
// size, under a byte cap.
#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

namespace platform {

// Tiles are 256 pixels square; high-resolution servers send 512.
bool isTileSize(const QSize& size);

// The tile decoded, or none when the bytes are no tile: over maxBytes, not PNG or JPEG, another
// size (read from the header, before anything is decoded), cut short, or failing to decode.
std::optional<QImage> decodeTile(const QByteArray& bytes, qint64 maxBytes);

}  // namespace platform
