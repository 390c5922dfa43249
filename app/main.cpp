// Program entry: a batch run needs no display, so the platform is chosen before the application exists.
#include "app/batch_runner.h"
#include "app/command_line.h"
#include "app/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
  if (app::wantsNoDisplay(argc, argv)) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app::silenceToolkitMessages();
  }
  QApplication application(argc, argv);
  app::prepareApplication(application);
  return app::runProgram(application);
}
