// The message window `Missatge`: a borderless line of large red text that a long job shows while it works.
#pragma once

#include "platform/job_message.h"

#include <QWidget>

class QLabel;

namespace dialogs {

class MessageWindow : public QWidget {
  Q_OBJECT
 public:
  // Loading centres the window and shows it at once.
  explicit MessageWindow(QWidget* mainWindow);

  // Sets the line and paints it at once, so it shows while its user goes on working.
  void setText(const QString& text);
  QString text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* m_messageLabel = nullptr;
};

// Long jobs' lines as message windows of the main window; each closes when its job lets it go.
class MessageWindows : public platform::JobMessages {
 public:
  std::unique_ptr<platform::JobMessage> show() override;
};

MessageWindows& messageWindows();

}  // namespace dialogs
