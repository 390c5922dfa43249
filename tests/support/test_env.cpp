/*
 * Gives each test a temporary folder, settings and scripted services of its own, and takes them
 * away afterwards. A listener fills one shared state when a test starts and empties it when the
 * test ends; the helpers below read that state or the paths set from it, so they work only while a
 * test runs. installIsolation() must therefore be called before the tests are run.
 */
#include "test_env.h"

#include "core/app_paths.h"
#include "core/options.h"
#include "core/settings.h"
#include "dialogs/message_window.h"
#include "logdata/column_table.h"
#include "platform/qsettings_backend.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testing_env {

namespace {

struct State {
  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<platform::ScriptedServices> services;
};

State& state() {
  static State s;
  return s;
}

// GoogleTest calls OnTestStart before it builds the fixture and OnTestEnd after destroying it, so
// fixture members also live entirely inside the isolation.
class IsolationListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    State& s = state();
    s.dir = std::make_unique<QTemporaryDir>();
    const QString home = s.dir->filePath(QStringLiteral("home"));
    QDir().mkpath(home + QStringLiteral("/Data"));
    QDir().mkpath(s.dir->filePath(QStringLiteral("outside")));
    qputenv("AVELOR_HOME", QFile::encodeName(home));
    qputenv("AVELOR_SETTINGS", QFile::encodeName(s.dir->filePath(QStringLiteral("settings.ini"))));
    qputenv("AVELOR_CACHE", QFile::encodeName(s.dir->filePath(QStringLiteral("cache"))));
    qputenv("AVELOR_TILE_CACHE", QFile::encodeName(s.dir->filePath(QStringLiteral("tiles"))));
    core::installSettingsBackend(platform::makeQSettingsBackend());
    // The options are global to the process; without this reset one test's changes would reach the
    // next.
    core::options() = core::Options{};
    s.services = std::make_unique<platform::ScriptedServices>();
    s.services->jobMessages = &dialogs::messageWindows();  // as the window installs them
    s.services->install();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    State& s = state();
    // The global services and settings backend are replaced first, so neither still refers to the
    // scripted services or the folder when these are destroyed.
    platform::services() = platform::Services{};
    core::installSettingsBackend(std::make_unique<core::MemorySettingsBackend>());
    s.services.reset();
    s.dir.reset();
  }
};

}  // namespace

// The listener list takes ownership of the pointer. Call once: a second listener would set
// everything up twice.
void installIsolation() { ::testing::UnitTest::GetInstance()->listeners().Append(new IsolationListener); }

platform::ScriptedServices& services() { return *state().services; }

QString homeFolder() { return core::programFolder(); }
QString dataFolder() { return core::dataFolder(); }
QString outsideFolder() { return state().dir->filePath(QStringLiteral("outside")); }

// An unreadable file and an empty one give the same empty result.
QByteArray readBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // ASSERT_TRUE leaves only this function, so a caller such as writeLog() carries on after the
  // failure is recorded.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

QStringList informTexts() {
  QStringList texts;
  for (const platform::PromptCall& c : services().prompts.calls())
    if (c.kind == platform::PromptCall::Kind::Inform) texts << c.text;
  return texts;
}

QString writeLog(const QString& name, const QByteArray& bytes) {
  const QString path = core::logFilePath(name);
  writeBytes(path, bytes);
  return path;
}

QString installSampleLog(const QString& name) {
  QFile sample(QStringLiteral(AVELOR_SAMPLES_DIR "/Demo_Flight.txt"));
  if (!sample.open(QIODevice::ReadOnly)) {
    // ASSERT macros need a void function, so the failure is added by hand and an empty path
    // returned.
    ADD_FAILURE() << "sample log missing";
    return {};
  }
  return writeLog(name, sample.readAll());
}

}  // namespace testing_env
