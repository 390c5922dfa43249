/*
 * Runs a message or input box to its end and turns the result into an Answer or an optional text.
 * Each call builds its own box over dialogOwner(), so nothing is kept between calls.
 */
#include "qt_prompts.h"

#include "dialog_owner.h"

#include <QInputDialog>
#include <QMessageBox>

namespace platform {

namespace {
QMessageBox::Icon toBoxIcon(Icon icon) {
  switch (icon) {
    case Icon::Question: return QMessageBox::Question;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}
}  // namespace

Answer QtPrompts::ask(const QString& text, const QString& title, Icon icon, Answer defaultAnswer) {
  OwnedDialog<QMessageBox> box(toBoxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, dialogOwner());
  box->setDefaultButton(defaultAnswer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
  // Every result but Yes counts as No, so closing the box with Escape gives No even when Yes is
  // the default button.
  return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void QtPrompts::inform(const QString& text, const QString& title, Icon icon) {
  OwnedDialog<QMessageBox> box(toBoxIcon(icon), title, text, QMessageBox::Ok, dialogOwner());
  box.exec();
}

std::optional<QString> QtPrompts::input(const QString& prompt, const QString& title, const QString& defaultText) {
  OwnedDialog<QInputDialog> box(dialogOwner());
  box->setWindowTitle(title);
  box->setLabelText(prompt);
  box->setTextValue(defaultText);
  // A cancelled box gives nullopt, while accepting an empty field gives an empty string; callers
  // can tell the two apart.
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box->textValue();
}

}  // namespace platform
