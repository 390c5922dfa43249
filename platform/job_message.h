// The line of large text a long job shows while it works (`Missatge`), gone with the object.
#pragma once

#include <QString>
#include <memory>

namespace platform {

class JobMessage {
 public:
  virtual ~JobMessage() = default;
  // Shown at once, so it shows while the job goes on working.
  virtual void setText(const QString& text) = 0;
};

class JobMessages {
 public:
  virtual ~JobMessages() = default;
  // A new line, on screen at once; none where nothing can show it (a batch run).
  virtual std::unique_ptr<JobMessage> show() = 0;
};

}  // namespace platform
