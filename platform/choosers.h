// The system's open-file and colour dialogs.
#pragma once

#include <QString>
#include <optional>

namespace platform {

struct OpenFileRequest {
  QString title;
  QString fileLabel;      // label of the file-name box
  QString initialFolder;
  QString initialName;    // "*.txt": also the filter
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // Full path of the chosen file, or nothing when cancelled.
  virtual std::optional<QString> openFile(const OpenFileRequest& request) = 0;
};

class ColourChooser {
 public:
  virtual ~ColourChooser() = default;
  // Colour number (R + 256 G + 65536 B) chosen, or nothing when cancelled.
  virtual std::optional<quint32> chooseColour(quint32 current) = 0;
};

}  // namespace platform
