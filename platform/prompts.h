// Questions, messages and input boxes shown to the user.
#pragma once

#include <QString>
#include <optional>

namespace platform {

enum class Icon { None, Question, Information, Warning, Critical };
enum class Answer { Yes, No };

class Prompts {
 public:
  virtual ~Prompts() = default;
  // Yes/No question; defaultAnswer is the button that Enter presses.
  virtual Answer ask(const QString& text, const QString& title, Icon icon, Answer defaultAnswer) = 0;
  // Message with one OK button.
  virtual void inform(const QString& text, const QString& title, Icon icon) = 0;
  // Input box; nothing when cancelled.
  virtual std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) = 0;
};

}  // namespace platform
