// Each test gets its own settings file, program folder (with Data) and scripted platform services.
#pragma once

#include "platform/scripted_services.h"

#include <QString>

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

}  // namespace testing_env
