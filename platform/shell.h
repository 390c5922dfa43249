// Opening a file or a link with the program the desktop associates with it.
#pragma once

#include <QString>

namespace platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // A local file path or a URL; false with a reason when nothing could open it.
  virtual bool open(const QString& pathOrUrl, QString* error) = 0;
};

}  // namespace platform
