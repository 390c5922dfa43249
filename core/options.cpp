/*
 * Holds the one option record and fills it from the settings store. loadOptions passes each stored
 * text through optionValue, so text that is unreadable or out of range ends as that setting's
 * default. storedDrawNeg stays outside the record and goes to the store at every call.
 */
#include "options.h"

#include "settings.h"
#include "utilities.h"

namespace core {

Options& options() {
  static Options record;
  return record;
}

std::int16_t optionValue(const Setting& s, const QString& text) {
  // leadingNumber gives 0 for text without a number, which would pass as a real 0 wherever the
  // range allows it, hence the test first. For Language, "7" falls outside 1..4 and gives 3.
  const std::optional<std::int16_t> v = holdsLeadingNumber(text) ? toInt16(leadingNumber(text)) : std::nullopt;
  if (v && *v >= s.minimum && *v <= s.maximum) return *v;
  return toInt16(leadingNumber(QString::fromLatin1(s.defaultValue))).value_or(0);
}

void loadOptions(Options& into) {
  auto load = [](std::int16_t& field, const Setting& s) { field = optionValue(s, readSetting(s)); };
  load(into.markPoints, setting::Export1);
  load(into.trackLines, setting::Export2);
  load(into.namePoints, setting::Export3);
  load(into.heightLines, setting::Export4);
  load(into.askBeforeExport, setting::Export5);
  load(into.altitudeSource, setting::HighType);
  load(into.everyNthPoint, setting::ExportStep1);
  load(into.minimumDistance, setting::ExportStep2);
  load(into.speedStepUpTo10, setting::ExportStep3);
  load(into.speedStep10To25, setting::ExportStep4);
  load(into.speedStep25To50, setting::ExportStep5);
  load(into.speedStepAbove50, setting::ExportStep6);
  load(into.startEndLabels, setting::StartEnd);
  load(into.markInterval, setting::ExportType);
  load(into.graphScale, setting::GraphicType);
  load(into.language, setting::Language);
}

std::int16_t storedDrawNeg() { return toInt16(readSettingNumber(setting::DrawNeg)).value_or(1); }

}  // namespace core
