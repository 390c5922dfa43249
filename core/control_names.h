// Object names of indexed controls ("B_View(0)"), so tests and the language table find them.
#pragma once

#include <QString>

namespace core {

inline QString indexedName(const char* base, int index) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
}

}  // namespace core
