// The in-memory option record read at start-up and replaced by the settings dialog's OK.
#pragma once

#include "setting_names.h"

#include <QString>
#include <cstdint>

namespace core {

// Each field is read from the setting named beside it (keys in setting_names.h).
struct Options {
  std::int16_t markPoints = 0;       // "Export1": the KML export writes mark points
  std::int16_t trackLines = 0;       // "Export2": ... or the track as lines
  std::int16_t namePoints = 0;       // "Export3": placemarks named by the "IdPoint" column
  std::int16_t heightLines = 0;      // "Export4": lines down to the ground
  std::int16_t askBeforeExport = 0;  // "Export5": the export options asked before each export
  std::int16_t altitudeSource = 0;   // "HighType": 0 GPS height, else barometric altitude
  std::int16_t everyNthPoint = 0;    // "Export_Step_1": fixed interval, in points
  std::int16_t minimumDistance = 0;  // "Export_Step_2": least distance between marks
  std::int16_t speedStepUpTo10 = 0;  // "Export_Step_3" to "Export_Step_6": one mark in this many
  std::int16_t speedStep10To25 = 0;  //   points at each speed band
  std::int16_t speedStep25To50 = 0;
  std::int16_t speedStepAbove50 = 0;
  std::int16_t startEndLabels = 0;  // "StartEnd"
  std::int16_t markInterval = 0;    // "ExportType": 0 fixed, 1 minimum distance, 2 by speed
  std::int16_t graphScale = 0;      // "GraphicType": 0 from zero to maximum, 1 minimum to maximum
  std::int16_t language = 0;        // "Language": 1 Spanish, 2 Catalan, 3 English, 4 French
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
