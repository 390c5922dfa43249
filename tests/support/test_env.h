// Each test gets its own settings file, program folder (with Data) and scripted platform services.
#pragma once

#include "platform/scripted_services.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testing_env {

// The scripted services installed for the running test.
platform::ScriptedServices& services();
// This test's program folder (AVELOR_HOME) and Data folder (created).
QString homeFolder();
QString dataFolder();
// Writes bytes to <Data>/<name>.txt; returns the path.
QString writeLog(const QString& name, const QByteArray& bytes);
// Copies the shipped sample log into the Data folder under the given name; returns the path.
QString installSampleLog(const QString& name = QStringLiteral("Demo_Flight"));
// A folder outside the Data folder for files the test brings in.
QString outsideFolder();

// The file's bytes; empty when it cannot be read.
QByteArray readBytes(const QString& path);
// Writes the bytes to the file; a test failure when it cannot be opened.
void writeBytes(const QString& path, const QByteArray& bytes);

// The texts of the messages shown so far in this test (the scripted prompts' Inform calls), in order.
QStringList informTexts();

}  // namespace testing_env
