#include "core/column_settings.h"

#include "core/setting_names.h"
#include "core/settings.h"

namespace core {

ColumnSettings storedColumnSettings(int columns) {
  ColumnSettings settings;
  const QString prefix = colorSettingName(QString());
  for (const QString& name : storedSettingNames()) {
    if (!name.startsWith(prefix)) continue;
    // An empty stored colour counts as none, as a single read of it gives the default.
    const QString colour = readSetting(name, QString());
    if (!colour.isEmpty()) settings.colours.insert(name.mid(prefix.size()), colour);
  }
  if (readSettingNumber(setting::SaveView) != 0.0) {
    for (int c = 0; c < columns; ++c)
      if (readSettingNumber(filterSettingName(c), QString::fromLatin1(kFilterDefault)) != 1.0)
        settings.keptFilters.insert(c);
  }
  return settings;
}

}  // namespace core
