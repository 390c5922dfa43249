// Test entry: one QApplication (offscreen) for the GUI tests, and per-test isolation.
#include <QApplication>
#include <gtest/gtest.h>

namespace testing_env {
void installIsolation();
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Unlike the program, the suite keeps the C runtime's locale that Qt took from the environment,
  // so a run under a decimal-comma locale shows any number written or read through it.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  testing_env::installIsolation();
  return RUN_ALL_TESTS();
}
