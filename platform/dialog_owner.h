// The window that owns the program's modal dialogs, and a holder that runs one safely.
#pragma once

#include <QDialog>
#include <QPointer>
#include <utility>

class QWidget;

namespace platform {

// Message boxes, choosers and progress windows are children of the main window: a window that
// may be closed meanwhile (About, Settings, Statistics) would take the running dialog along.
void setDialogOwner(QWidget* window);
// The main window while it lives; nothing before one is set or once it is gone.
QWidget* dialogOwner();

// A modal dialog on the heap, watched while its loop runs: should its owner go (and take the
// dialog with it), the holder is left empty and the dialog counts as cancelled. Never on the
// stack, where an owner's deletion would free memory it does not own.
template <typename Dialog>
class OwnedDialog {
 public:
  template <typename... Args>
  explicit OwnedDialog(Args&&... args) : m_dialog(new Dialog(std::forward<Args>(args)...)) {
    m_dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  ~OwnedDialog() { delete m_dialog.data(); }
  OwnedDialog(const OwnedDialog&) = delete;
  OwnedDialog& operator=(const OwnedDialog&) = delete;

  Dialog* operator->() const { return m_dialog.data(); }
  Dialog* get() const { return m_dialog.data(); }
  // The dialog's result; Rejected when it was taken away before it was answered.
  int exec() {
    if (!m_dialog) return QDialog::Rejected;
    const int result = m_dialog->exec();
    return m_dialog ? result : int(QDialog::Rejected);
  }
  bool alive() const { return !m_dialog.isNull(); }

 private:
  QPointer<Dialog> m_dialog;
};

}  // namespace platform
