// Picks a log file from disk through the platform's open-file dialog, for opening and for importing.
#pragma once

#include <QString>
#include <optional>

namespace files {

enum class ChooserUse { OpenLog, ImportTrack };

// The full path the user chose, or nothing: a cancelled dialog, an empty answer and the
// untouched "*.txt" wildcard all mean no choice.
std::optional<QString> chooseLogFile(ChooserUse use);

}  // namespace files
