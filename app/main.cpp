// Program entry: a batch run needs no display, so the platform is chosen before the application exists.
#include "app/batch_runner.h"
#include "app/command_line.h"
#include "app/startup.h"
#include "core/allocator_arenas.h"
#include "core/c_numeric_locale.h"

#include <QApplication>

int main(int argc, char** argv) {
  core::useFewAllocatorArenas();  // before any thread is started
  if (app::wantsNoDisplay(argc, argv)) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app::silenceToolkitMessages();
  }
  QApplication application(argc, argv);
  core::useCNumericLocale();  // Qt has just set the C runtime to the user's locale: numbers stay "."
  app::prepareApplication(application);
  return app::runProgram(application);
}
