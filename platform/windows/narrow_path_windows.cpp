#include "platform/narrow_path.h"

#include <QDir>
#include <vector>

#include <windows.h>

namespace platform {

namespace {

// The path in the system's code page, when that code page holds every character of it.
QByteArray inCodePage(const QString& path) {
  const QByteArray bytes = path.toLocal8Bit();
  return QString::fromLocal8Bit(bytes) == path ? bytes : QByteArray();
}

}  // namespace

QByteArray narrowPath(const QString& path) {
  const QString native = QDir::toNativeSeparators(path);
  QByteArray bytes = inCodePage(native);
  if (!bytes.isEmpty() || native.isEmpty()) return bytes;
  // Volumes may have 8.3 names switched off: then there is no narrow name.
  const std::wstring wide = native.toStdWString();
  const DWORD size = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (size == 0) return {};
  std::vector<wchar_t> shortName(size);
  const DWORD length = GetShortPathNameW(wide.c_str(), shortName.data(), size);
  if (length == 0 || length >= size) return {};
  return inCodePage(QString::fromWCharArray(shortName.data(), int(length)));
}

}  // namespace platform
