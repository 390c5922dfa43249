// Helpers of the tests that drive the real main window: controls by objectName, generated logs, stepped clocks.
#pragma once

#include "flight_log_generator.h"
#include "support/test_env.h"
#include "views/playback_clock.h"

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

// Writes a generated log of `rows` rows to <Data>/<name>.txt.
inline void writeGeneratedLog(const QString& name, int rows) {
  samples::FlightLogOptions options;
  options.rows = rows;
  writeLog(name, QByteArray::fromStdString(samples::flightLogText(options)));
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
