/*
 * Runs a typed name through a fixed row of tests and returns the first problem met, so a name with
 * several faults reports just one.
 */
#include "files/log_names.h"

#include <QFile>
#include <QStringList>

namespace files {

namespace {

constexpr int kMaxFileNameBytes = 255;  // one path component, on the common file systems

bool isDeviceName(const QString& name) {
  // Windows opens the device for these names, whatever extension follows.
  static const QStringList kDevices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                       QStringLiteral("NUL")};
  // Only the part before the first dot counts, without blanks around it: "con .old" gives the stem
  // "CON".
  const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
  if (kDevices.contains(stem)) return true;
  // The digit must be 1 to 9, so COM1 is refused while COM0 and COM10 pass.
  if (stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))))
    return stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9');
  return false;
}

}  // namespace

NameProblem logNameProblem(const QString& name) {
  if (name.trimmed().isEmpty()) return NameProblem::Empty;
  for (QChar c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\')) return NameProblem::Separator;
  }
  if (name.contains(QLatin1String(".."))) return NameProblem::DotDot;
  for (QChar c : name) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control) return NameProblem::Control;
  }
  for (QChar c : name) {
    if (QStringView(u"<>:\"|?*").contains(c)) return NameProblem::Reserved;
  }
  if (isDeviceName(name)) return NameProblem::DeviceName;
  // The limit counts encoded bytes, extension included: ".txt" takes four, which leaves 251 for
  // the name, and fewer characters when some encode to several bytes.
  if (QFile::encodeName(name + QStringLiteral(".txt")).size() > kMaxFileNameBytes) return NameProblem::TooLong;
  return NameProblem::None;
}

}  // namespace files
