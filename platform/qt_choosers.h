// The toolkit's file and colour dialogs.
#pragma once

#include "choosers.h"

namespace platform {

// Each call runs a modal dialog of its own; nothing is remembered between calls here.
class QtFileChooser : public FileChooser {
 public:
  std::optional<QString> openFile(const OpenFileRequest& request) override;
  std::optional<QString> saveFile(const SaveFileRequest& request) override;
};

class QtColourChooser : public ColourChooser {
 public:
  // Bits of `current` above the low 24 are ignored.
  std::optional<quint32> chooseColour(quint32 current) override;
};

}  // namespace platform
