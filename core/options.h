// The in-memory option record read at start-up and replaced by the settings dialog's OK.
#pragma once

#include "setting_names.h"

#include <QString>
#include <cstdint>

namespace core {

struct Options {
  std::int16_t Export1 = 0;
  std::int16_t Export2 = 0;
  std::int16_t Export3 = 0;
  std::int16_t Export4 = 0;
  std::int16_t Export5 = 0;
  std::int16_t HighType = 0;
  std::int16_t Export_Step_1 = 0;
  std::int16_t Export_Step_2 = 0;
  std::int16_t Export_Step_3 = 0;
  std::int16_t Export_Step_4 = 0;
  std::int16_t Export_Step_5 = 0;
  std::int16_t Export_Step_6 = 0;
  std::int16_t StartEnd = 0;
  std::int16_t ExportType = 0;
  std::int16_t GraphicType = 0;
  std::int16_t Language = 0;
};

// The program's one record, which the settings dialog changes. Only the window, its dialogs and the
// batch runs use it: they hand it to their session, and everything below reads the session's
// record. The interface language for core::tr is the one application-wide use.
Options& options();

// The option a stored text gives: its leading number, rounded; the setting's default when the
// text holds no number or the number does not fit 16 bits or the setting's range.
std::int16_t optionValue(const Setting& s, const QString& text);

// Reads the sixteen fields from the settings store in start-up order.
void loadOptions(Options& into);

// "Draw_Neg" as the graph takes it at each load: > 0 draws the dotted zero-axis lines; a value
// that does not fit 16 bits reads as the default 1.
std::int16_t storedDrawNeg();

}  // namespace core
