// The mouse on the graph: the wheel zooms the session's zoom range about the pointer, a drag pans
// it, a double-click shows the whole log; a click on a legend label chooses the value scale shown.
#pragma once

#include <QObject>

namespace views {

class LogViewController;

class GraphMouse : public QObject {
  Q_OBJECT
 public:
  explicit GraphMouse(LogViewController& views);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onWheel(double row, double steps);
  void onPan(double first, double last);
  void showWholeLog();

  LogViewController& m_views;
};

}  // namespace views
