// The recorder's clock as text, for the tests' logs.
#pragma once

#include <QByteArray>

namespace testing_env {

// "HH:MM:SS" of a count of seconds since midnight (past a day, the hours start again).
inline QByteArray clockText(int seconds) {
  auto two = [](int v) { return QByteArray::number(v).rightJustified(2, '0'); };
  return two(seconds / 3600 % 24) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

}  // namespace testing_env
