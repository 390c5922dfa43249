// The boxes the file commands share: the replace question, a failure message, a checked typed name.
#pragma once

#include <QString>
#include <optional>

namespace files {

// "File exists" / "Replace?" in one box, No as default; true only on Yes.
bool askReplace(const QString& title);
// A failure or refusal, with the warning icon.
void tell(const QString& text, const QString& title);
// The trimmed typed name when it can name a log; nothing when cancelled or empty (silently) or
// refused (told, with the reason).
std::optional<QString> typedLogName(const std::optional<QString>& answer, const QString& title);
// A path as the user's system writes it.
QString shownPath(const QString& path);

}  // namespace files
