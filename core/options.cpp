#include "options.h"

#include "settings.h"
#include "utilities.h"

namespace core {

Options& options() {
  static Options record;
  return record;
}

std::int16_t optionValue(const Setting& s, const QString& text) {
  const std::optional<std::int16_t> v = holdsLeadingNumber(text) ? toInt16(leadingNumber(text)) : std::nullopt;
  if (v && *v >= s.minimum && *v <= s.maximum) return *v;
  return toInt16(leadingNumber(QString::fromLatin1(s.defaultValue))).value_or(0);
}

void loadOptions(Options& into) {
  auto load = [](std::int16_t& field, const Setting& s) { field = optionValue(s, readSetting(s)); };
  load(into.Export1, setting::Export1);
  load(into.Export2, setting::Export2);
  load(into.Export3, setting::Export3);
  load(into.Export4, setting::Export4);
  load(into.Export5, setting::Export5);
  load(into.HighType, setting::HighType);
  load(into.Export_Step_1, setting::ExportStep1);
  load(into.Export_Step_2, setting::ExportStep2);
  load(into.Export_Step_3, setting::ExportStep3);
  load(into.Export_Step_4, setting::ExportStep4);
  load(into.Export_Step_5, setting::ExportStep5);
  load(into.Export_Step_6, setting::ExportStep6);
  load(into.StartEnd, setting::StartEnd);
  load(into.ExportType, setting::ExportType);
  load(into.GraphicType, setting::GraphicType);
  load(into.Language, setting::Language);
}

std::int16_t storedDrawNeg() { return toInt16(readSettingNumber(setting::DrawNeg)).value_or(1); }

}  // namespace core
