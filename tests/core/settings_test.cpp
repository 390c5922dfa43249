/*
 * Checks how settings are stored, read back and turned into typed options and column tables.
 * Values go in through writeSetting, or straight into settingsBackend() when they must reach the
 * store untouched by it, and come out through readSetting, loadOptions, storedDrawNeg or
 * storedColumnSettings. A blank value counts as unset and gives the default throughout. All tests
 * use the same store functions, so the expected defaults hold only if no earlier test has left a
 * value behind.
 */
#include "core/column_settings.h"
#include "core/options.h"
#include "core/setting_names.h"
#include "core/settings.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

using namespace core;

TEST(SettingsStore, ReadsAndWritesWithTheStoreRules) {
  EXPECT_EQ(readSetting(setting::IdPoint), " ");  // the default exactly as passed
  // Outer blanks are lost on the round trip, and a value with nothing left counts as absent: "  5
  // " reads as "5", while "   " gives the caller's default "0".
  writeSetting("Export1", "  5 ");
  EXPECT_EQ(readSetting("Export1", "1"), "5");
  writeSetting("Export2", "   ");
  EXPECT_EQ(readSetting("Export2", "0"), "0");
  writeSetting("Export3", "");
  EXPECT_EQ(readSetting("Export3", "7"), "7");
  writeSetting("Color_GPS Height", "128");
  EXPECT_EQ(readSetting("Color_GPS Height", "1"), "128");
}

TEST(SettingsStore, ValuesWrittenByOtherToolsAreCutAtNulAndLimited) {
  // Written through the backend so that writeSetting cannot alter the values first. A reader must
  // stop at the first NUL, and it returns at most 255 of the 300 characters.
  settingsBackend()->setValue("A", QString("abc") + QChar(0) + "more");
  settingsBackend()->setValue("B", QString("abc") + QChar(0));
  settingsBackend()->setValue("C", QString(300, QChar('x')));
  EXPECT_EQ(readSetting("A", "d"), "abc");
  EXPECT_EQ(readSetting("B", "d"), "abc");
  EXPECT_EQ(readSetting("C", "d").size(), 255);
}

TEST(SettingsStore, SurvivesInTheSettingsFile) {
  writeSetting("GyroLeft", "1234.5");
  // Looks the value up by file path and key, outside the store's own functions. The environment
  // gives the path as bytes in the local encoding, hence fromLocal8Bit.
  QSettings file(QString::fromLocal8Bit(qgetenv("AVELOR_SETTINGS")), QSettings::IniFormat);
  EXPECT_EQ(file.value("GyroLeft").toString(), "1234.5");
}

TEST(Options, LoadTheDefaultsAndReadValuesOutsideTheirRangeAsTheDefault) {
  // A local record is loaded, so the shared core::options() stays as it is.
  Options o;
  loadOptions(o);
  EXPECT_EQ(o.markPoints, 1);
  EXPECT_EQ(o.askBeforeExport, 1);
  EXPECT_EQ(o.everyNthPoint, 3);
  EXPECT_EQ(o.minimumDistance, 10);
  EXPECT_EQ(o.speedStep10To25, 4);
  EXPECT_EQ(o.language, 3);

  // Hand-edited values: a number in range is taken, rounded; anything else is the default.
  const struct {
    const char* name;
    const char* stored;
    // A pointer to member lets one loop check a different field in each row.
    std::int16_t Options::*field;
    int expected;
  } cases[] = {
      {"Export_Step_3", "25", &Options::speedStepUpTo10, 25},
      {"Export_Step_1", "2.5", &Options::everyNthPoint, 2},
      {"Export_Step_1", "0", &Options::everyNthPoint, 3},
      {"Export_Step_2", "-1", &Options::minimumDistance, 10},
      {"Export_Step_2", "0", &Options::minimumDistance, 0},
      {"GraphicType", "70000", &Options::graphScale, 0},
      {"GraphicType", "2", &Options::graphScale, 0},
      {"Export1", "xyz", &Options::markPoints, 1},
      {"Export1", "1e309", &Options::markPoints, 1},
      {"Export1", "0", &Options::markPoints, 0},
      {"Export5", "-5", &Options::askBeforeExport, -5},
      {"ExportType", "3", &Options::markInterval, 0},
      {"ExportType", "2", &Options::markInterval, 2},
      {"Language", "0", &Options::language, 3},
      {"Language", "4", &Options::language, 4},
  };
  for (const auto& c : cases) {
    writeSetting(c.name, c.stored);
    // 99 is no row's expected result, so a field that loadOptions leaves alone shows up as a
    // failure.
    o.*c.field = 99;
    loadOptions(o);
    EXPECT_EQ(o.*c.field, c.expected) << c.name << "=" << c.stored;
    // An empty value reads as unset, so the next row starts from the defaults again.
    writeSetting(c.name, "");
  }
}

TEST(Options, DrawNegReadsAsA16BitNumberWithTheDefaultOne) {
  struct Case {
    const char* stored;
    std::int16_t expected;
  };
  // The null row must come first, because it needs DrawNeg to be unset and the later rows leave
  // their value in the store. Halves go to the even neighbour, so "2.5" gives 2 and "3.5" gives 4;
  // "99999" does not fit 16 bits and gives the default 1.
  const Case cases[] = {{nullptr, 1}, {"0", 0}, {"2.5", 2}, {"3.5", 4}, {"99999", 1}};
  for (const Case& k : cases) {
    if (k.stored) core::writeSetting(core::setting::DrawNeg, QString::fromLatin1(k.stored));
    EXPECT_EQ(core::storedDrawNeg(), k.expected) << (k.stored ? k.stored : "(none)");
  }
}

// The column table is built from one read of the store: each channel's colour must be what a read
// of its own setting gives, for names the settings file has to escape and values other tools wrote.
TEST(ColumnSettingsStore, ColoursAndFiltersAsTheirOwnSettingsRead) {
  settingsBackend()->setValue(colorSettingName("GPS Height"), "128");
  // QSettings treats a slash in a key as a group separator, so this name tests that the bulk read
  // rebuilds the full channel name.
  settingsBackend()->setValue(colorSettingName("Temp/1 [C]"), "  4242 ");
  settingsBackend()->setValue(colorSettingName("Pump"), QString("255") + QChar(0) + "junk");
  settingsBackend()->setValue(colorSettingName("EGT"), "   ");  // blank: the channel keeps its default
  settingsBackend()->setValue("Colour_RPM", "9");               // not a colour setting
  writeSetting(setting::SaveView, "1");
  writeSetting(filterSettingName(2), "0");
  writeSetting(filterSettingName(3), "1");
  writeSetting(filterSettingName(30), "0");  // past the columns asked for

  const ColumnSettings read = storedColumnSettings(25);
  for (const char* channel : {"GPS Height", "Temp/1 [C]", "Pump"})
    EXPECT_EQ(read.colours.value(channel), readSetting(colorSettingName(channel), "none")) << channel;
  // The loop above only shows that both ways of reading agree; this pins the actual value.
  EXPECT_EQ(read.colours.value("GPS Height"), "128");
  EXPECT_FALSE(read.colours.contains("EGT"));
  EXPECT_FALSE(read.colours.contains("RPM"));
  EXPECT_EQ(read.colours.size(), 3);
  // Only a filter stored as "0" is kept: column 2 qualifies, column 3 holds "1", and 30 lies
  // beyond the 25 columns asked for.
  EXPECT_EQ(read.keptFilters, (QSet<int>{2}));

  // Without saved views every column is shown again at the next read.
  writeSetting(setting::SaveView, "0");
  // The "0" for column 2 has not been rewritten since the first read; SaveView alone changed, and
  // it empties the set.
  EXPECT_TRUE(storedColumnSettings(25).keptFilters.isEmpty());
}
