/*
 * Runs Qt's file and colour dialogs over the dialog owner. Each call builds its own dialog, runs
 * it, and returns nothing both when the user cancels and when the owner's destruction takes the
 * dialog away.
 */
#include "qt_choosers.h"

#include "dialog_owner.h"

#include <QColorDialog>
#include <QFileDialog>

namespace platform {

std::optional<QString> QtFileChooser::openFile(const OpenFileRequest& request) {
  OwnedDialog<QFileDialog> dialog(dialogOwner(), request.title, request.initialFolder);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setNameFilter(request.initialName);
  if (!request.fileLabel.isEmpty()) dialog->setLabelText(QFileDialog::FileName, request.fileLabel);
  // The exec() test must come first: if the dialog died with its owner, the result is Rejected and
  // the null pointer behind selectedFiles() is never touched.
  if (dialog.exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  return dialog->selectedFiles().constFirst();
}

std::optional<QString> QtFileChooser::saveFile(const SaveFileRequest& request) {
  OwnedDialog<QFileDialog> dialog(dialogOwner(), request.title, request.initialPath);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setNameFilter(request.filter);
  dialog->setDefaultSuffix(request.defaultSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  return dialog->selectedFiles().constFirst();
}

std::optional<quint32> QtColourChooser::chooseColour(quint32 current) {
  // Red sits in the lowest byte: 33023 (0x0080FF) opens the dialog at red 255, green 128, blue 0,
  // and the sum below gives 255 + 256 * 128 = 33023 again.
  QColor start(current & 0xFF, (current >> 8) & 0xFF, (current >> 16) & 0xFF);
  OwnedDialog<QColorDialog> dialog(start, dialogOwner());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QColor c = dialog->selectedColor();
  if (!c.isValid()) return std::nullopt;
  return static_cast<quint32>(c.red()) + 256u * static_cast<quint32>(c.green()) +
         65536u * static_cast<quint32>(c.blue());
}

}  // namespace platform
