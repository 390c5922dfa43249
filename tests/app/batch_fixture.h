// Runs the built viewer as a separate process, as a script would, and compares its files with the window's.
#pragma once

#include "support/test_env.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>

namespace batchtest {

struct Run {
  int code = -1;
  QByteArray out;
  QByteArray err;
};

enum class Display { AsTheTests, None, NoPlatform };

// The program with these arguments, in this test's settings and program folder (the environment);
// Display::None: as on a machine without a screen, and no platform chosen for it; NoPlatform:
// without a screen and with a platform that does not exist, so any GUI object ends the run.
inline Run runViewer(const QStringList& arguments, Display display = Display::AsTheTests) {
  QProcess p;
  if (display != Display::AsTheTests) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(QLatin1String(name));
    if (display == Display::NoPlatform) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nonexistent"));
    p.setProcessEnvironment(env);
  }
  p.start(QStringLiteral(AVELOR_VIEWER_EXE), arguments);
  Run run;
  // This process's event queue is served meanwhile: a test server (map tiles) can answer the run.
  QElapsedTimer waited;
  waited.start();
  while (!p.waitForFinished(10) && p.state() != QProcess::NotRunning && waited.elapsed() < 120000)
    QCoreApplication::processEvents();
  if (p.state() != QProcess::NotRunning || p.exitStatus() != QProcess::NormalExit) {
    ADD_FAILURE() << "the viewer did not finish: " << arguments.join(' ').toStdString();
    p.kill();
    p.waitForFinished();
    return run;
  }
  run.code = p.exitCode();
  run.out = p.readAllStandardOutput();
  run.err = p.readAllStandardError();
  return run;
}

// The bytes of a file the run must have left: a test failure when it is not there.
inline QByteArray fileBytes(const QString& path) {
  EXPECT_TRUE(QFileInfo(path).isFile()) << "cannot read " << path.toStdString();
  return testing_env::readBytes(path);
}

// The sample log as <folder>/<name>.txt, by default outside the Data folder, where a batch run reads it in place.
inline QString outsideSample(const QString& name, const QString& folder = testing_env::outsideFolder()) {
  const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".txt");
  QFile::remove(path);
  EXPECT_TRUE(QFile::copy(QStringLiteral(AVELOR_SAMPLES_DIR "/Demo_Flight.txt"), path));
  return path;
}

}  // namespace batchtest
