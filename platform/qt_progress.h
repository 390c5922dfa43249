// Progress windows on QProgressDialog: window-modal over the active window, shown after half a second, with Cancel.
#pragma once

#include "progress.h"

namespace platform {

class QtProgress : public Progress {
 public:
  std::unique_ptr<ProgressJob> start(const QString& label) override;
};

}  // namespace platform
