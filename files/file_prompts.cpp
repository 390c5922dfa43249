/*
 * Shows the shared question and warning boxes through the platform's prompts and turns raw typed
 * text into a usable log name or nothing.
 */
#include "files/file_prompts.h"

#include "core/catalog.h"
#include "core/utilities.h"
#include "files/log_names.h"
#include "platform/services.h"

#include <QDir>

namespace files {

// An answer other than Yes counts as a refusal, so no file is replaced by default.
bool askReplace(const QString& title) {
  return platform::services().prompts->ask(core::tr(44) + QLatin1Char('\n') + core::tr(45), title,
                                           platform::Icon::Question, platform::Answer::No) == platform::Answer::Yes;
}

void tell(const QString& text, const QString& title) {
  platform::services().prompts->inform(text, title, platform::Icon::Warning);
}

std::optional<QString> typedLogName(const std::optional<QString>& answer, const QString& title) {
  if (!answer) return std::nullopt;
  // Trimmed before the check, so the text tested is the text returned.
  const QString name = core::trimBlanks(*answer);
  if (name.isEmpty()) return std::nullopt;
  const NameProblem problem = logNameProblem(name);
  if (problem != NameProblem::None) {
    tell(badNameMessage(name, problem), title);
    return std::nullopt;
  }
  return name;
}

QString shownPath(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace files
