// The settings store: named text values with defaults, read and written through a backend.
#pragma once

#include "setting_names.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace core {

// Raw access to where the values live (QSettings for users, memory for some tests).
class SettingsBackend {
 public:
  virtual ~SettingsBackend() = default;
  // The stored value as it is, or nothing when absent or unreadable.
  virtual std::optional<QString> value(const QString& name) const = 0;
  virtual void setValue(const QString& name, const QString& value) = 0;
  // The names of every stored value.
  virtual QStringList names() const = 0;
};

// Installs the backend used by readSetting/writeSetting (the store takes ownership).
void installSettingsBackend(std::unique_ptr<SettingsBackend> backend);
SettingsBackend* settingsBackend();

// Stored value cut at its first NUL, limited to 255 characters and trimmed of blanks;
// the default exactly as passed when that is empty or the value is missing.
QString readSetting(const QString& name, const QString& defaultValue);
inline QString readSetting(const Setting& s) {
  return readSetting(QString::fromLatin1(s.name), QString::fromLatin1(s.defaultValue));
}
// Whether the stored value holds more than readSetting gives: text past its 255 characters.
bool settingCutOnRead(const Setting& s);
// The names of the stored values (in no particular order).
QStringList storedSettingNames();
// Stores the value trimmed of blanks.
void writeSetting(const QString& name, const QString& value);
inline void writeSetting(const Setting& s, const QString& value) { writeSetting(QString::fromLatin1(s.name), value); }

// A ticked/unticked state as the settings store it: "1" or "0".
inline QString flagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Settings read as numbers (leading-number conversion).
double readSettingNumber(const Setting& s);
double readSettingNumber(const QString& name, const QString& defaultValue);
// The view box i (0 map, 1 list, 2 graph) ticked at start-up: its stored "View_i" when "Save_View"
// is 1, else ticked.
bool storedViewShown(int view);

// Keeps values in memory; for tests that need no file.
class MemorySettingsBackend : public SettingsBackend {
 public:
  std::optional<QString> value(const QString& name) const override;
  void setValue(const QString& name, const QString& value) override;
  QStringList names() const override;

 private:
  QHash<QString, QString> m_values;
};

}  // namespace core
