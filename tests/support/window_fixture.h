// Helpers of the tests that drive the real main window: controls by objectName, generated logs, stepped clocks.
#pragma once

#include "flight_log_generator.h"
#include "support/test_env.h"
#include "views/current_point.h"
#include "views/playback_clock.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace testing_env {

// The child of `root` with that objectName; a missing one fails the test.
template <typename T = QWidget>
T* findWidget(const QObject& root, const QString& objectName) {
  T* w = root.findChild<T*>(objectName);
  EXPECT_NE(w, nullptr) << objectName.toStdString();
  return w;
}

// The row playback stands at in the window `root` (its `CurrentIndex`).
inline int playbackRow(const QObject& root) {
  const auto* point = root.findChild<views::CurrentPoint*>();
  EXPECT_NE(point, nullptr);
  return point ? const_cast<views::CurrentPoint*>(point)->playback().row() : -1;
}

// The text of a generated log of `rows` rows (the generator's other choices left as they are).
inline QByteArray generatedLogBytes(int rows) {
  samples::FlightLogOptions options;
  options.rows = rows;
  return QByteArray::fromStdString(samples::flightLogText(options));
}

// Writes a generated log of `rows` rows to <Data>/<name>.txt.
inline void writeGeneratedLog(const QString& name, int rows) { writeLog(name, generatedLogBytes(rows)); }

// Drags window frame `frame` as the mouse does (press on the bar, move, release) to x pixels of the graph surface.
inline void dragFrame(const QObject& window, int frame, double toSurfaceX, Qt::MouseButton button = Qt::LeftButton) {
  QWidget* bar = findWidget(window, QStringLiteral("MarcFinestra(%1)").arg(frame));
  if (!bar) return;
  const auto send = [bar, button](QEvent::Type type, double surfaceX) {
    const QPointF local(surfaceX - bar->x(), bar->height() / 2.0);
    QMouseEvent event(type, local, bar->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &event);
  };
  send(QEvent::MouseButtonPress, bar->x() + 1);
  send(QEvent::MouseMove, toSurfaceX);
  send(QEvent::MouseButtonRelease, toSurfaceX);
}

// Gives every playback created meanwhile a clock the test steps by hand.
struct SteppedClocks {
  views::ManualPlaybackClock* clock = nullptr;
  SteppedClocks() {
    views::installPlaybackClockFactory([this](QObject*) {
      auto c = std::make_unique<views::ManualPlaybackClock>();
      clock = c.get();
      return c;
    });
  }
  ~SteppedClocks() { views::installPlaybackClockFactory({}); }
};

}  // namespace testing_env
