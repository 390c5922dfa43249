// Program entry: settings location, platform services, Qt's own translations, the main window.
#include "app/main_window.h"
#include "app/startup.h"
#include "core/c_numeric_locale.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  core::useCNumericLocale();  // Qt has just set the C runtime to the user's locale: numbers stay "."
  app::prepareApplication(application);
  app::MainWindow window;
  window.show();
  return application.exec();
}
