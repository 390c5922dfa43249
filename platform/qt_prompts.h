// Prompts shown with the toolkit's message and input dialogs.
#pragma once

#include "prompts.h"

namespace platform {

class QtPrompts : public Prompts {
 public:
  Answer ask(const QString& text, const QString& title, Icon icon, Answer defaultAnswer) override;
  void inform(const QString& text, const QString& title, Icon icon) override;
  std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
};

}  // namespace platform
