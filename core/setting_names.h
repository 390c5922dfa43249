// Every setting name the program reads or writes, with the default its readers pass (and the range of an option).
#pragma once

#include <QString>
#include <limits>

namespace core {

struct Setting {
  const char* name;
  const char* defaultValue;
  // The numbers an option may hold; a stored value outside them reads as the default.
  double minimum = -std::numeric_limits<double>::infinity();
  double maximum = std::numeric_limits<double>::infinity();
};

namespace setting {
inline constexpr Setting Language{"Language", "3", 1, 4};
inline constexpr Setting SaveView{"Save_View", "1"};
inline constexpr Setting SaveFilters{"Save_Filters", "1"};
inline constexpr Setting DrawNeg{"Draw_Neg", "1"};
inline constexpr Setting GraphicType{"GraphicType", "0", 0, 1};
inline constexpr Setting HighType{"HighType", "0"};
inline constexpr Setting Export1{"Export1", "1"};
inline constexpr Setting Export2{"Export2", "0"};
inline constexpr Setting Export3{"Export3", "0"};
inline constexpr Setting Export4{"Export4", "0"};
// Start-up reads "Export5" with "1"; the settings dialog shows it with "0".
inline constexpr Setting Export5{"Export5", "1"};
inline constexpr Setting Export5InDialog{"Export5", "0"};
inline constexpr Setting StartEnd{"StartEnd", "0"};
inline constexpr Setting ExportType{"ExportType", "0", 0, 2};
inline constexpr Setting ExportStep1{"Export_Step_1", "3", 1};
inline constexpr Setting ExportStep2{"Export_Step_2", "10", 0};
inline constexpr Setting ExportStep3{"Export_Step_3", "10", 1};
inline constexpr Setting ExportStep4{"Export_Step_4", "4", 1};
inline constexpr Setting ExportStep5{"Export_Step_5", "2", 1};
inline constexpr Setting ExportStep6{"Export_Step_6", "1", 1};
inline constexpr Setting IdPoint{"IdPoint", " "};
inline constexpr Setting ColorBBackGround{"ColorB_BackGround", "0"};
inline constexpr Setting ColorFBackGround{"ColorF_BackGround", "65280"};
inline constexpr Setting ColorBMapPanel{"ColorB_MapPanel", "0"};
inline constexpr Setting ColorFMapPanel{"ColorF_MapPanel", "65280"};
inline constexpr Setting ColorBListPanel{"ColorB_ListPanel", "0"};
inline constexpr Setting ColorFListPanel{"ColorF_ListPanel", "65280"};
inline constexpr Setting ColorBGraphicPanel{"ColorB_GraphicPanel", "0"};
inline constexpr Setting ColorFGraphicPanel{"ColorF_GraphicPanel", "65280"};
inline constexpr Setting ColorFPointer{"ColorF_Pointer", "65280"};
inline constexpr Setting ColorBGyro{"ColorB_Gyro", "0"};
inline constexpr Setting ColorFGyro{"ColorF_Gyro", "65280"};
inline constexpr Setting GyroVisible{"GyroVisible", "0"};
inline constexpr Setting GyroSize{"GyroSize", "0"};
inline constexpr Setting GyroLeft{"GyroLeft", "30"};
inline constexpr Setting GyroTop{"GyroTop", "600"};
// Default is the program folder, which only the caller knows.
inline constexpr const char* NewFiles = "New_Files";
// Host of the web map service that opens a point (scheme and host, no path).
inline constexpr Setting MapHost{"Map_Host", "https://maps.google.com"};
// Engine logbook: a row runs the engine at this RPM or more; running rows further apart than
// the gap (seconds) end a run; runs shorter than the minimum (seconds) are not counted.
inline constexpr Setting LogbookRpm{"Logbook_RPM", "20000"};
inline constexpr Setting LogbookGap{"Logbook_Gap", "5"};
inline constexpr Setting LogbookMin{"Logbook_Min", "10"};
// The last service, ISO date-time text ("2026-05-01T10:00:00"); empty: never serviced.
inline constexpr Setting LogbookService{"Logbook_Service", ""};
// Engine hours between services.
inline constexpr Setting LogbookInterval{"Logbook_Interval", "25"};
// Map background tiles: off by default; the server's URL template and the credit it asks for
// (defaults are Latin-1, as every setting default: "\xA9" is the copyright sign).
inline constexpr Setting MapBackground{"Map_Background", "0"};
inline constexpr Setting MapTiles{"Map_Tiles", "https://tile.openstreetmap.org/{z}/{x}/{y}.png"};
// The channel the map's track is coloured by (a column name); blank: the plain track.
inline constexpr Setting MapColour{"Map_Colour", ""};
inline constexpr Setting MapAttribution{"Map_Attribution", "\xA9 OpenStreetMap contributors"};
// Playback pace: 0 one row per tick, else real time at that many times the log's clock.
inline constexpr Setting PlaySpeed{"Play_Speed", "0"};
// The graph's channels: 0 overlaid in one plot, 1 stacked, each in a strip of its own.
inline constexpr Setting GraphMode{"Graph_Mode", "0", 0, 1};
// The graph's time axis along its bottom: 0 none, 1 the log's clock time, 2 elapsed from the first row.
inline constexpr Setting GraphTimeAxis{"Graph_Time_Axis", "0", 0, 2};
// How a compared log lines up with the open one: 0 first rows, 1 engine starts, 2 current rows.
inline constexpr Setting CompareAlign{"Compare_Align", "0", 0, 2};
}  // namespace setting

// Families of names built from a suffix.
inline QString viewSettingName(int view) { return QStringLiteral("View_%1").arg(view); }
inline constexpr const char* kViewDefault = "1";
inline QString filterSettingName(int column) { return QStringLiteral("Filter_%1").arg(column); }
inline constexpr const char* kFilterDefault = "1";
// The recently opened logs, newest first: "Recent_1".."Recent_5", each a log file's path ("" unused).
inline constexpr int kRecentCount = 5;
inline QString recentSettingName(int n) { return QStringLiteral("Recent_%1").arg(n); }
inline constexpr const char* kRecentDefault = "";
// The channel name is used as it stands, blanks included ("Color_GPS Height").
inline QString colorSettingName(const QString& channel) { return QStringLiteral("Color_") + channel; }
// A channel's lower and upper limit as "low;high" (either side empty, "." always); the name
// as it stands, like the colours.
inline QString limitSettingName(const QString& channel) { return QStringLiteral("Limit_") + channel; }
inline constexpr const char* kLimitDefault = "";
// The exceedance list reads a channel's stretches fewer than this many rows apart as one
// (0: each stretch on its own); whole rows, at most kLimitMergeMaximum.
inline QString limitMergeSettingName(const QString& channel) { return QStringLiteral("LimitMerge_") + channel; }
inline constexpr const char* kLimitMergeDefault = "0";
inline constexpr int kLimitMergeMaximum = 1000000;

}  // namespace core
