// Program entry: the command line picks the application object (a batch run needs no display and,
// but for pictures and prints, no GUI at all) before it exists.
#include "app/batch_runner.h"
#include "app/command_line.h"
#include "app/startup.h"
#include "core/allocator_arenas.h"
#include "core/c_numeric_locale.h"
#include "platform/shipped_fonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

namespace {

int run(QCoreApplication& application) {
  core::useCNumericLocale();  // Qt has just set the C runtime to the user's locale: numbers stay "."
#ifdef AVELOR_SHIPPED_FONTS
  // The packages that carry fonts put them in a folder beside the program.
  if (qobject_cast<QGuiApplication*>(&application))
    platform::addShippedFonts(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(AVELOR_SHIPPED_FONTS)));
#endif
  app::prepareApplication(application);
  return app::runProgram(application);
}

}  // namespace

int main(int argc, char** argv) {
  core::useFewAllocatorArenas();  // before any thread is started
  const app::ApplicationKind kind = app::applicationKindFor(argc, argv);
  if (app::wantsNoDisplay(argc, argv)) {
    if (kind != app::ApplicationKind::Console && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    app::silenceToolkitMessages();
  }
  switch (kind) {
    case app::ApplicationKind::Console: {
      QCoreApplication application(argc, argv);
      return run(application);
    }
    case app::ApplicationKind::Drawing: {
      QGuiApplication application(argc, argv);
      return run(application);
    }
    case app::ApplicationKind::Widgets: break;
  }
  QApplication application(argc, argv);
  return run(application);
}
