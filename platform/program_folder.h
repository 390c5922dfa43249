// Whether the executable's own folder can hold the program's logs: the operating system's rule.
#pragma once

#include <QString>

namespace platform {

// False for a folder the user cannot write, and on Windows for one under Program Files.
bool programFolderHoldsData(const QString& executableFolder);

}  // namespace platform
