// A label whose caption is a command: setting it runs the handler connected to captionChanged.
#pragma once

#include <QLabel>

namespace views {

class SignalLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
  // Runs the handlers synchronously, also when the caption stays the same.
  void setCaption(const QString& caption) {
    setText(caption);
    emit captionChanged(caption);
  }
  QString caption() const { return text(); }

 signals:
  void captionChanged(const QString& caption);
};

}  // namespace views
