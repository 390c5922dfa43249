#include "startup.h"

#include "core/settings.h"
#include "core/utilities.h"
#include "platform/services.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

void prepareApplication(QApplication& application) {
  application.setOrganizationName(QStringLiteral("BRENNIK"));
  application.setApplicationName(QStringLiteral("Avelor"));
  application.setApplicationVersion(QStringLiteral("1.2.0"));
  platform::installQtServices();
  loadToolkitTranslations(core::textToInt16(core::readSetting(core::setting::Language)));
}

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
  if (translator->load(QLocale(QLatin1String(kCodes[language])), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
    current = translator;
  } else {
    delete translator;
  }
}

}  // namespace app
