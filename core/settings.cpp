/*
 * Keeps named text values behind one replaceable backend, a memory one until another is installed.
 * Reads go through readSetting, which shortens, trims and falls back to the default, and the
 * number readers build on it. Writes only trim, so a long text is handed over whole.
 */
#include "settings.h"

#include "setting_names.h"
#include "utilities.h"

namespace core {

namespace {
std::unique_ptr<SettingsBackend>& backendSlot() {
  // Never null: it starts with a memory backend and installSettingsBackend ignores a null one, so
  // callers dereference it unchecked.
  static std::unique_ptr<SettingsBackend> slot = std::make_unique<MemorySettingsBackend>();
  return slot;
}
constexpr qsizetype kReadBuffer = 255;
}  // namespace

void installSettingsBackend(std::unique_ptr<SettingsBackend> backend) {
  // Destroys the old backend, so a pointer taken earlier from settingsBackend() dangles; its
  // values are not copied across.
  if (backend) backendSlot() = std::move(backend);
}

SettingsBackend* settingsBackend() { return backendSlot().get(); }

QString readSetting(const QString& name, const QString& defaultValue) {
  std::optional<QString> stored = backendSlot()->value(name);
  if (!stored) return defaultValue;
  // The limit applies before trimming: 255 blanks followed by "x" read as the default.
  QString text = nulCut(QStringView(*stored).left(kReadBuffer));
  return text.isEmpty() ? defaultValue : text;
}

bool settingCutOnRead(const Setting& s) {
  const std::optional<QString> stored = backendSlot()->value(QString::fromLatin1(s.name));
  // Both sides are trimmed, so blanks alone past the limit do not count as a cut.
  return stored && nulCut(QStringView(*stored).left(kReadBuffer)) != nulCut(*stored);
}

QStringList storedSettingNames() { return backendSlot()->names(); }

void writeSetting(const QString& name, const QString& value) { backendSlot()->setValue(name, trimBlanks(value)); }

double readSettingNumber(const Setting& s) { return leadingNumber(readSetting(s)); }

double readSettingNumber(const QString& name, const QString& defaultValue) {
  return leadingNumber(readSetting(name, defaultValue));
}

std::optional<QString> MemorySettingsBackend::value(const QString& name) const {
  auto it = m_values.constFind(name);
  if (it == m_values.constEnd()) return std::nullopt;
  return *it;
}

void MemorySettingsBackend::setValue(const QString& name, const QString& value) { m_values.insert(name, value); }

QStringList MemorySettingsBackend::names() const { return m_values.keys(); }

bool storedViewShown(int view) {
  return readSettingNumber(setting::SaveView) != 1 ||
         readSettingNumber(viewSettingName(view), QString::fromLatin1(kViewDefault)) == 1;
}

}  // namespace core
