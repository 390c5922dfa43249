// Build tool: renders the program's icon from the logo as <folder>/<size>/avelor-viewer.png for each size given.
#include "app/logo_picture.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.size() < 3) {
    std::fputs("usage: make-icons FOLDER SIZE...\n", stderr);
    return 2;
  }
  for (qsizetype i = 2; i < arguments.size(); ++i) {
    const int size = arguments[i].toInt();
    const QString folder = QDir(arguments[1]).filePath(QString::number(size));
    if (size < 1 || !QDir().mkpath(folder) || !app::logoIcon(size).save(folder + QStringLiteral("/avelor-viewer.png"))) {
      std::fprintf(stderr, "make-icons: cannot write the %s pixel icon\n", qPrintable(arguments[i]));
      return 1;
    }
  }
  return 0;
}
