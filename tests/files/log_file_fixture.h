// Shared fixture of the log file command tests: the real main window, its menus, scripted answers.
#pragma once

#include "app/main_window.h"
#include "core/app_paths.h"
#include "support/test_env.h"
#include "session/log_session.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace exporttest {

using testing_env::readBytes;
using testing_env::writeBytes;

// Small logs that differ, so a test can tell which one ended up where.
inline QByteArray logBytes(int rpm) {
  return QByteArrayLiteral("Date,Time,RPM\r\n01/06/21,10:00:00,") + QByteArray::number(rpm) +
         QByteArrayLiteral("\r\n01/06/21,10:00:01,") + QByteArray::number(rpm + 1) + QByteArrayLiteral("\r\n");
}

class LogFileTest : public ::testing::Test {
 protected:
  LogFileTest() { window.show(); }

  platform::ScriptedPrompts& prompts() { return testing_env::services().prompts; }
  platform::ScriptedFileChooser& chooser() { return testing_env::services().files; }
  const std::vector<platform::PromptCall>& calls() { return prompts().calls(); }

  void trigger(const char* name) {
    QAction* a = window.findChild<QAction*>(QLatin1String(name));
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
  }
  // The open log's name, blank when none.
  QString openName() { return window.session().name(); }
  // Opens a Data log by its name, as the file commands do.
  void openByName(const QString& name) {
    window.session().open(name);
    prompts().clear();
  }

  QString dataLog(const QString& name) { return core::logFilePath(name); }
  QString outside(const QString& fileName) { return QDir(testing_env::outsideFolder()).filePath(fileName); }
  QStringList dataFiles() {
    return QDir(core::dataFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }

  void expectAsk(std::size_t i, const QString& text, const QString& title, platform::Answer defaultAnswer) {
    ASSERT_LT(i, calls().size());
    const platform::PromptCall& c = calls()[i];
    EXPECT_EQ(c.kind, platform::PromptCall::Kind::Ask) << i;
    EXPECT_EQ(c.text, text) << i;
    EXPECT_EQ(c.title, title) << i;
    EXPECT_EQ(c.icon, platform::Icon::Question) << i;
    EXPECT_EQ(c.defaultAnswer, defaultAnswer) << i;
  }
  void expectInput(std::size_t i, const QString& prompt, const QString& title, const QString& defaultText) {
    ASSERT_LT(i, calls().size());
    const platform::PromptCall& c = calls()[i];
    EXPECT_EQ(c.kind, platform::PromptCall::Kind::Input) << i;
    EXPECT_EQ(c.text, prompt) << i;
    EXPECT_EQ(c.title, title) << i;
    EXPECT_EQ(c.defaultText, defaultText) << i;
  }
  // A message naming the given texts, shown as the last box.
  void expectToldLast(const QStringList& mentioned) {
    ASSERT_FALSE(calls().empty());
    const platform::PromptCall& c = calls().back();
    EXPECT_EQ(c.kind, platform::PromptCall::Kind::Inform);
    for (const QString& m : mentioned)
      EXPECT_TRUE(c.text.contains(m)) << c.text.toStdString() << " lacks " << m.toStdString();
  }
  // The text of the last message shown; empty when none was.
  QString lastTold() {
    const QStringList told = testing_env::informTexts();
    return told.isEmpty() ? QString() : told.back();
  }
  bool anyMessage() {
    for (const auto& c : calls())
      if (c.kind == platform::PromptCall::Kind::Inform) return true;
    return false;
  }

  app::MainWindow window;
};

inline const QString kReplaceQuestion = QStringLiteral("File exists\nReplace?");

}  // namespace exporttest
