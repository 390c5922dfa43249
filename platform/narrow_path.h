// Paths for C libraries that open files through the C runtime's narrow (char) functions.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The bytes that the C runtime's fopen takes as the existing file or folder `path`; empty when
// there are none. On Windows those functions read the system's code page, which may not hold every
// letter of a user's folder ("C:\Users\Łukasz"): then the folder's short 8.3 name stands in for it.
QByteArray narrowPath(const QString& path);

}  // namespace platform
