// Build tool: renders the program's icon from the logo as <folder>/<size>/avelor-viewer.png for each
// size given, and all of them in one Windows icon <folder>/avelor-viewer.ico.
#include "app/logo_picture.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <QtEndian>
#include <cstdio>
#include <vector>

namespace {

void appendLittleEndian16(QByteArray& out, quint16 value) {
  char bytes[2];
  qToLittleEndian(value, bytes);
  out.append(bytes, 2);
}

void appendLittleEndian32(QByteArray& out, quint32 value) {
  char bytes[4];
  qToLittleEndian(value, bytes);
  out.append(bytes, 4);
}

// An .ico file whose images are PNG streams (read by every Windows since Vista), largest last.
bool writeIco(const QString& path, const std::vector<std::pair<int, QByteArray>>& pngs) {
  QByteArray out;
  appendLittleEndian16(out, 0);  // reserved
  appendLittleEndian16(out, 1);  // an icon, not a cursor
  appendLittleEndian16(out, quint16(pngs.size()));
  quint32 offset = quint32(6 + 16 * pngs.size());
  for (const auto& [size, png] : pngs) {
    const char side = char(size >= 256 ? 0 : size);  // 0 stands for 256
    out.append(side).append(side);
    out.append(char(0)).append(char(0));  // no palette, reserved
    appendLittleEndian16(out, 1);         // colour planes
    appendLittleEndian16(out, 32);        // bits per pixel
    appendLittleEndian32(out, quint32(png.size()));
    appendLittleEndian32(out, offset);
    offset += quint32(png.size());
  }
  for (const auto& entry : pngs) out.append(entry.second);
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(out) == out.size() && file.commit();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.size() < 3) {
    std::fputs("usage: make-icons FOLDER SIZE...\n", stderr);
    return 2;
  }
  std::vector<std::pair<int, QByteArray>> icoImages;
  for (qsizetype i = 2; i < arguments.size(); ++i) {
    const int size = arguments[i].toInt();
    const QString folder = QDir(arguments[1]).filePath(QString::number(size));
    const QImage icon = size < 1 ? QImage() : app::logoIcon(size);
    QByteArray png;
    QBuffer buffer(&png);
    if (icon.isNull() || !QDir().mkpath(folder) || !icon.save(&buffer, "PNG") ||
        !icon.save(folder + QStringLiteral("/avelor-viewer.png"))) {
      std::fprintf(stderr, "make-icons: cannot write the %s pixel icon\n", qPrintable(arguments[i]));
      return 1;
    }
    if (size <= 256) icoImages.emplace_back(size, png);
  }
  if (!writeIco(QDir(arguments[1]).filePath(QStringLiteral("avelor-viewer.ico")), icoImages)) {
    std::fputs("make-icons: cannot write the Windows icon\n", stderr);
    return 1;
  }
  return 0;
}
