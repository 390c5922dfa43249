// Opens files and links with the desktop's associated programs.
#pragma once

#include "shell.h"

namespace platform {

class QtShell : public Shell {
 public:
  bool open(const QString& pathOrUrl, QString* error) override;
};

}  // namespace platform
