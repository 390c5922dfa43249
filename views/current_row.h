// The one notifier of the current row: the list, graph, map, gyro and playback observe it.
#pragma once

#include <QObject>

namespace views {

class CurrentRow : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  int row() const { return m_row; }
  // Tells every observer, also when the row stays the same (a reload puts the views back).
  void setRow(int row) {
    m_row = row;
    emit currentRowChanged(row);
  }

 signals:
  void currentRowChanged(int row);

 private:
  int m_row = 0;
};

}  // namespace views
