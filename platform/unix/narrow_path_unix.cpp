#include "platform/narrow_path.h"

#include <QFile>

namespace platform {

// Unix file names are bytes: the locale's encoding names every path Qt can.
QByteArray narrowPath(const QString& path) { return QFile::encodeName(path); }

}  // namespace platform
