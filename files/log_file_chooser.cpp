#include "files/log_file_chooser.h"

#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "platform/services.h"

namespace files {

namespace {
// Typed into the file-name box so the dialog first lists text files; left there by a cancel.
const QString kWildcard = QStringLiteral("*.txt");

// The folder of the last import, else the program folder.
QString importFolder() {
  return core::readSetting(QString::fromLatin1(core::setting::NewFiles), core::programFolder());
}

}  // namespace

std::optional<QString> chooseLogFile(ChooserUse use) {
  platform::FileChooser* chooser = platform::services().files;
  if (!chooser) return std::nullopt;
  platform::OpenFileRequest request;
  request.title = core::tr(use == ChooserUse::OpenLog ? 2 : 43);
  request.fileLabel = core::tr(42);
  request.initialFolder = use == ChooserUse::OpenLog ? core::dataFolder() : importFolder();
  request.initialName = kWildcard;
  const std::optional<QString> answer = chooser->openFile(request);
  if (!answer) return std::nullopt;
  const QString trimmed = core::trimBlanks(*answer);
  if (trimmed.isEmpty() || trimmed == kWildcard) return std::nullopt;
  return *answer;
}

}  // namespace files
