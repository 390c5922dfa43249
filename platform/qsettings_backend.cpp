/*
 * Backs the settings interface with one QSettings object, picked at construction and synced before
 * reads and after writes.
 */
#include "qsettings_backend.h"

#include <QSettings>

namespace platform {

namespace {

class QSettingsBackend : public core::SettingsBackend {
 public:
  QSettingsBackend() {
    // Read once, here: an unset and an empty variable both lead to the platform's own store.
    const QString file = qEnvironmentVariable("AVELOR_SETTINGS");
    if (!file.isEmpty())
      m_settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    else
      m_settings = std::make_unique<QSettings>(QStringLiteral("BRENNIK"), QStringLiteral("Avelor"));
  }

  std::optional<QString> value(const QString& name) const override {
    // Every read goes to the store, so values written by another window or program are seen.
    m_settings->sync();
    QVariant v = m_settings->value(name);
    // A name that is not stored gives nothing, so callers can tell it from a stored empty text.
    if (!v.isValid()) return std::nullopt;
    return v.toString();
  }

  void setValue(const QString& name, const QString& value) override {
    m_settings->setValue(name, value);
    m_settings->sync();
  }

  QStringList names() const override {
    m_settings->sync();
    return m_settings->allKeys();
  }

 private:
  // Held by pointer, so the const readers can still call the non-const sync().
  std::unique_ptr<QSettings> m_settings;
};

}  // namespace

std::unique_ptr<core::SettingsBackend> makeQSettingsBackend() { return std::make_unique<QSettingsBackend>(); }

}  // namespace platform
