// The system's open-file and colour dialogs.
#pragma once

#include <QString>
#include <optional>

namespace platform {

struct OpenFileRequest {
  QString title;
  QString fileLabel;  // label of the file-name box
  QString initialFolder;
  QString initialName;  // "*.txt": also the filter
};

struct SaveFileRequest {
  QString title;
  QString initialPath;    // folder and proposed name
  QString filter;         // "CSV (*.csv)"
  QString defaultSuffix;  // added to a name typed without one
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // Full path of the chosen file, or nothing when cancelled.
  virtual std::optional<QString> openFile(const OpenFileRequest& request) = 0;
  // Full path to save to, or nothing when cancelled; replacing an existing file was confirmed.
  virtual std::optional<QString> saveFile(const SaveFileRequest& request) = 0;
};

class ColourChooser {
 public:
  virtual ~ColourChooser() = default;
  // Colour number (R + 256 G + 65536 B) chosen, or nothing when cancelled.
  virtual std::optional<quint32> chooseColour(quint32 current) = 0;
};

}  // namespace platform
