// Shows the busy pointer (arrow with hourglass) for the lifetime of the object.
#pragma once

#include <QApplication>
#include <QCursor>

namespace platform {

class BusyPointer {
 public:
  BusyPointer() { QApplication::setOverrideCursor(QCursor(Qt::BusyCursor)); }
  ~BusyPointer() { QApplication::restoreOverrideCursor(); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace platform
