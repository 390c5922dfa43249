/*
 * Takes the program from a bare application object to its exit code. prepareApplication comes
 * first and sets the names, services and toolkit language; runProgram then prints a text and ends,
 * runs a batch or opens the main window. Only the window path offers the sample log to an empty
 * data folder, before the window is built. The toolkit's translator is kept in one place and
 * replaced at each language change.
 */
#include "startup.h"

#include "app/batch_runner.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "core/app_paths.h"
#include "files/safe_file_ops.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "dialogs/program_look.h"
#include "platform/services.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

void prepareApplication(QCoreApplication& application) {
  application.setOrganizationName(QStringLiteral("BRENNIK"));
  application.setApplicationName(QStringLiteral("Avelor"));
  application.setApplicationVersion(QStringLiteral("1.2.0"));
  platform::installQtServices();
  loadToolkitTranslations(core::textToInt16(core::readSetting(core::setting::Language)));
}

int runProgram(QCoreApplication& application) {
  const CommandLine line = parseCommandLine(application.arguments());
  switch (line.action) {
    case CommandLine::Action::Exit: {
      // A newline is added only if the text lacks one. Failures go to stderr, which keeps them out
      // of redirected output.
      const QByteArray text = line.output.toLocal8Bit() + (line.output.endsWith(QLatin1Char('\n')) ? "" : "\n");
      std::FILE* stream = line.exitCode == 0 ? stdout : stderr;
      std::fwrite(text.constData(), 1, std::size_t(text.size()), stream);
      return line.exitCode;
    }
    case CommandLine::Action::Batch: return runBatch(line.batch);
    case CommandLine::Action::Window: break;
  }
  // The object may be a console or drawing one, depending on what main chose; a window needs the
  // widgets kind.
  auto* widgets = qobject_cast<QApplication*>(&application);
  if (!widgets) return 2;  // no widgets were made ready for a window
  installSampleIntoEmptyData(shippedSamplePath());
  dialogs::applyProgramLook(*widgets);
  MainWindow window;
  window.show();
  if (!line.openPath.isEmpty()) window.openPath(line.openPath);
  return application.exec();
}

QString shippedSamplePath() {
  // With the program in /opt/x/bin this gives /opt/x/share/avelor-viewer/Demo_Flight.txt. The path
  // is only composed here; whether the file exists is checked by installSampleIntoEmptyData.
  return QDir::cleanPath(
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/avelor-viewer/Demo_Flight.txt")));
}

bool installSampleIntoEmptyData(const QString& sample) {
  if (!QFileInfo(sample).isFile()) return false;
  const QDir data(core::dataFolder());
  // Hidden and system entries count as well, so a single one keeps the sample out. A missing
  // folder counts as empty and is created below.
  if (data.exists() && !data.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
    return false;
  if (!QDir().mkpath(data.path())) return false;
  QString reason;
  // A failed copy only means no sample: the program starts all the same.
  return files::copyReplacing(sample, data.filePath(QFileInfo(sample).fileName()), &reason);
}

// Languages 1 to 4 index the codes directly, so 2 loads "ca"; the empty first entry only fills
// index 0. The previous translator is removed before the range check, so a number outside the
// range leaves Qt's own texts untranslated.
void loadToolkitTranslations(int language) {
  static QTranslator* current = nullptr;
  static const char* const kCodes[] = {"", "es", "ca", "en", "fr"};
  if (current) {
    QCoreApplication::removeTranslator(current);
    delete current;
    current = nullptr;
  }
  if (language < 1 || language > 4) return;
  auto* translator = new QTranslator;
  // Only a translator that loaded is installed and remembered; after a failed load `current` stays
  // null and the next call has nothing to remove.
  if (translator->load(QLocale(QLatin1String(kCodes[language])), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
    current = translator;
  } else {
    delete translator;
  }
}

}  // namespace app
