// The column table built from header lines: known channels, extra channels, filter flags, cells.
#include "core/setting_names.h"
#include "core/settings.h"
#include "logdata/column_table.h"

#include <gtest/gtest.h>

using logdata::cellText;
using logdata::ColumnTable;

namespace {

// The colours and filters of the test's settings store, as the session reads them for a load.
core::ColumnSettings stored() { return core::storedColumnSettings(logdata::kMaxColumns); }

// Builds into a new table, so no filter flag from an earlier build plays a part. The settings are
// read at the call, so a test has to write its settings before it.
ColumnTable built(const QString& header) {
  ColumnTable table;
  table.build(header, stored());
  return table;
}

TEST(ColumnTable, FiveColumnHeaderDescribesColumnsPositionsAndListHeader) {
  const ColumnTable t = built(QStringLiteral("Date,Time,RPM,Longitude,Latitude"));
  for (int c = 0; c < logdata::kMaxColumns; ++c) EXPECT_EQ(t[c].present, c < 5) << c;
  EXPECT_EQ(t.presentCount(), 5);
  // Positions are column indexes counted from 0; -1 means the header has no such channel.
  EXPECT_EQ(t.positions().lon, 3);
  EXPECT_EQ(t.positions().lat, 4);
  EXPECT_EQ(t.positions().gpsHeight, -1);
  EXPECT_EQ(t.positions().baroAlt, -1);
  EXPECT_EQ(t.positions().notes, -1);
  EXPECT_EQ(t.positions().gpsSpeed, -1);
  EXPECT_EQ(t.positions().airspeed, -1);
  const QString header = t.listHeader();
  EXPECT_EQ(header, QStringLiteral("    Date      Time     RPM     Longitude      Latitude  "));
  // The widths 8 + 8 + 6 + 12 + 12 make 46, and two blanks after each of the five cells make 56.
  EXPECT_EQ(header.size(), 56);
}

// What a built column should hold for one channel name when no colour is stored. The colour is a
// decimal number kept as text, as in the table.
struct KnownChannel {
  const char* name;
  int width;
  int graphable;
  const char* colour;
};

TEST(ColumnTable, KnownChannelsGetTheirWidthGraphFlagAndDefaultColour) {
  const KnownChannel known[] = {
      {"Date", 8, 0, "16777215"},
      {"Time", 8, 0, "16777215"},
      {"Cycle", 5, 1, "8421504"},
      {"RPM", 6, 1, "8421631"},
      {"EGT", 4, 1, "255"},
      {"Pump", 4, 1, "32768"},
      {"Throttle", 9, 1, "65280"},
      {"EcuBat", 6, 1, "8454143"},
      {"RxBat", 6, 1, "65535"},
      {"Fuel", 4, 1, "16776960"},
      {"BaroAlt", 9, 1, "16777215"},
      {"G", 7, 1, "33023"},
      {"Airspeed", 8, 1, "16711935"},
      {"Longitude", 12, 0, "16777215"},
      {"Latitude", 12, 0, "16777215"},
      {"GPS Speed", 9, 1, "12582912"},
      {"GPS Height", 10, 1, "128"},
      {"Notes", 40, 0, "16777215"},
  };
  QStringList names;
  for (const KnownChannel& k : known) names << QString::fromLatin1(k.name);
  // The names are joined in the order of the list, so an entry's index is also its column index.
  // The positions checked at the end rely on that order: Notes is the eighteenth entry and stands
  // at 17.
  const ColumnTable t = built(names.join(QLatin1Char(',')));
  for (int c = 0; c < static_cast<int>(std::size(known)); ++c) {
    SCOPED_TRACE(known[c].name);
    EXPECT_EQ(t[c].name, QString::fromLatin1(known[c].name));
    EXPECT_EQ(t[c].width, known[c].width);
    EXPECT_EQ(t[c].graphable, known[c].graphable);
    EXPECT_EQ(t[c].colour, QString::fromLatin1(known[c].colour));
  }
  EXPECT_EQ(t.presentCount(), 18);
  EXPECT_EQ(t.positions().baroAlt, 10);
  EXPECT_EQ(t.positions().airspeed, 12);
  EXPECT_EQ(t.positions().lon, 13);
  EXPECT_EQ(t.positions().lat, 14);
  EXPECT_EQ(t.positions().gpsSpeed, 15);
  EXPECT_EQ(t.positions().gpsHeight, 16);
  EXPECT_EQ(t.positions().notes, 17);
}

// A name outside the known channels gets the width of its own length, but at least 8: Servo has 5
// characters and gets 8, A_fifteen_chars gets 15. Its default colour depends on the column index,
// one for even and one for odd.
TEST(ColumnTable, ExtraChannelsAreGraphableWithWidthAtLeastEightAndColourByParity) {
  const ColumnTable t = built(QStringLiteral("Date,Time,Voltage1,Servo,A_fifteen_chars"));
  EXPECT_EQ(t[2].width, 8);
  EXPECT_EQ(t[2].colour, QStringLiteral("12648447"));
  EXPECT_EQ(t[2].graphable, 1);
  EXPECT_EQ(t[3].width, 8);
  EXPECT_EQ(t[3].colour, QStringLiteral("16448"));
  EXPECT_EQ(t[3].graphable, 1);
  EXPECT_EQ(t[4].width, 15);
  EXPECT_EQ(t[4].colour, QStringLiteral("12648447"));
  // Width 15 plus the two closing blanks.
  EXPECT_EQ(t.cell(QStringLiteral("x"), 4).size(), 17);
}

TEST(ColumnTable, NamesAreExactAfterTrimmingBlanks) {
  const ColumnTable t = built(QStringLiteral("Date,Time, RPM ,rpm"));
  // Trimming comes before the lookup: the name with blanks around it still gets the width and
  // colour of the known RPM channel.
  EXPECT_EQ(t[2].name, QStringLiteral("RPM"));
  EXPECT_EQ(t[2].width, 6);
  EXPECT_EQ(t[2].colour, QStringLiteral("8421631"));
  // Lower case is another channel: an extra one, coloured by its odd position.
  EXPECT_EQ(t[3].name, QStringLiteral("rpm"));
  EXPECT_EQ(t[3].width, 8);
  EXPECT_EQ(t[3].colour, QStringLiteral("16448"));
}

TEST(ColumnTable, HeaderEndsAtTheFirstEmptyName) {
  struct Case {
    const char* header;
    int present;
  };
  // A closing comma leaves an empty last name and adds no column. A name of blanks counts as empty
  // after trimming, and whatever follows an empty name is dropped: Date,,RPM,EGT gives one column,
  // although RPM and EGT are known.
  const Case cases[] = {
      {"Date,Time,RPM,", 3}, {"Date,Time,RPM", 3}, {"Date,,RPM,EGT", 1}, {"Date,Time, ,RPM", 2}, {"", 0},
  };
  for (const Case& k : cases) {
    const ColumnTable t = built(QString::fromLatin1(k.header));
    EXPECT_EQ(t.presentCount(), k.present) << k.header;
    for (int c = k.present; c < logdata::kMaxColumns; ++c) EXPECT_FALSE(t[c].present) << k.header << " " << c;
  }
}

TEST(ColumnTable, TwentyFiveExtraChannelsAreAllPresentWithAlternatingColours) {
  QStringList names;
  // Makes 27 names, two more than the table holds. One table gets the first 25, the other the
  // whole list, and both must end up with the same 25 columns.
  for (int k = 1; k <= 27; ++k) names << QStringLiteral("C%1").arg(k);
  const ColumnTable t = built(names.mid(0, 25).join(QLatin1Char(',')));
  const ColumnTable longer = built(names.join(QLatin1Char(',')));
  for (int c = 0; c < 25; ++c) {
    EXPECT_TRUE(t[c].present);
    EXPECT_EQ(t[c].graphable, 1);
    EXPECT_EQ(t[c].width, 8);
    EXPECT_EQ(t[c].colour, QString::fromLatin1(c % 2 == 0 ? "12648447" : "16448"));
    EXPECT_EQ(longer[c].name, t[c].name);
  }
  EXPECT_EQ(t.presentCount(), 25);
  EXPECT_EQ(longer.presentCount(), 25);
  EXPECT_EQ(t.positions().lon, -1);
}

TEST(ColumnTable, LaterDuplicateNameWinsTheRememberedPosition) {
  const ColumnTable t = built(QStringLiteral("Date,Longitude,Time,Longitude"));
  // Longitude stands at 1 and at 3, and the later one overwrites the remembered index.
  EXPECT_EQ(t.positions().lon, 3);
}

TEST(ColumnTable, ColourComesFromTheChannelsSetting) {
  core::writeSetting(core::colorSettingName(QStringLiteral("RPM")), QStringLiteral("4242"));
  core::writeSetting(core::colorSettingName(QStringLiteral("GPS Height")), QStringLiteral("77"));
  // Extra channels have a colour setting under their own name too. Without it Servo, at the odd
  // index 3, would get 16448.
  core::writeSetting(core::colorSettingName(QStringLiteral("Servo")), QStringLiteral("99"));
  const ColumnTable t = built(QStringLiteral("Date,RPM,GPS Height,Servo"));
  EXPECT_EQ(t[1].colour, QStringLiteral("4242"));
  EXPECT_EQ(t[2].colour, QStringLiteral("77"));
  EXPECT_EQ(t[3].colour, QStringLiteral("99"));
  EXPECT_EQ(t[1].colourNumber(), 4242u);
}

TEST(ColumnTable, FilterFlagFollowsFilterAndSaveViewSettings) {
  const QString header = QStringLiteral("Date,Time,RPM,EGT");
  // The filter setting goes by column index, not by channel name: 2 is RPM in this header.
  // Together with SaveView at 1 it makes the build leave the column's own flag as it finds it.
  core::writeSetting(core::filterSettingName(2), QStringLiteral("0"));
  core::writeSetting(core::setting::SaveView, QStringLiteral("1"));

  ColumnTable fresh;
  fresh.build(header, stored());
  EXPECT_FALSE(fresh[2].shown());  // keeps the empty flag of a fresh start
  EXPECT_EQ(fresh[2].filter, QString());
  EXPECT_TRUE(fresh[3].shown());
  // RPM is missing from the list header although it is present in the table: hiding a column takes
  // away its cell and leaves its index alone.
  EXPECT_EQ(fresh.listHeader(), QStringLiteral("    Date      Time   EGT  "));

  ColumnTable edited;
  // The same table is built again and again from here, because the flag has to survive from one
  // build to the next. First 1 is kept although the stored filter is 0, then 0 is kept as well.
  edited[2].filter = QStringLiteral("1");  // set by the filter dialog before the reload
  edited.build(header, stored());
  EXPECT_TRUE(edited[2].shown());
  edited[2].filter = QStringLiteral("0");
  edited.build(header, stored());
  EXPECT_EQ(edited[2].filter, QStringLiteral("0"));

  // With SaveView at 0 the build sets the flag to 1, over both the column's own 0 and the stored
  // 0.
  core::writeSetting(core::setting::SaveView, QStringLiteral("0"));
  edited.build(header, stored());
  EXPECT_EQ(edited[2].filter, QStringLiteral("1"));
}

TEST(ColumnTable, RebuildResetsStatisticsAndPositions) {
  ColumnTable t;
  t.build(QStringLiteral("Date,Time,RPM,Longitude,Latitude,GPS Height,Notes,Extra1,Extra2"), stored());
  // Values are put on column 2, which the second, shorter header no longer has. The reset must
  // therefore reach columns beyond the new header's end, or old statistics would stay there.
  t[2].maximum = QStringLiteral("9");
  t[2].minimum = QStringLiteral("-9");
  t[2].previous = QStringLiteral("5");
  t.build(QStringLiteral("Date,RPM"), stored());
  EXPECT_EQ(t[1].maximum, QStringLiteral("0"));
  EXPECT_EQ(t[2].maximum, QStringLiteral("0"));
  EXPECT_EQ(t[2].minimum, QStringLiteral("0"));
  EXPECT_EQ(t[2].previous, QStringLiteral("0"));
  // Both names were in the first header. Without a reset their old indexes, 3 and 6, would point
  // at columns that are no longer present.
  EXPECT_EQ(t.positions().lon, -1);
  EXPECT_EQ(t.positions().notes, -1);
  EXPECT_EQ(t.presentCount(), 2);
  EXPECT_FALSE(t[5].present);
}

TEST(ColumnTable, CellIsRightAlignedKeepsRightmostCharactersAndAddsTwoBlanks) {
  struct Case {
    const char* field;
    int width;
    const char* cell;
  };
  // The text is pushed to the right and cut on the left. 60000 in width 6 gets one blank in front,
  // 1234567 loses its leading 1, and each cell then ends with two blanks. Width 0 leaves nothing
  // but those two, and blanks inside the field count as characters.
  const Case cases[] = {
      {"60000", 6, " 60000  "},   {"", 4, "      "},     {"123456", 6, "123456  "},
      {"1234567", 6, "234567  "}, {"  a", 5, "    a  "}, {"Notes", 40, "                                   Notes  "},
      {"abc", 0, "  "},
  };
  for (const Case& k : cases)
    EXPECT_EQ(cellText(QString::fromLatin1(k.field), k.width), QString::fromLatin1(k.cell)) << k.field;
}

TEST(ColumnTable, ColumnHelpersReadTheAttributesAsNumbers) {
  // Being drawn in the graph takes both a filter flag of 1 and a graphable column; the steps below
  // take away one of them at a time.
  logdata::Column col;
  col.present = true;
  col.graphable = 1;
  col.filter = QStringLiteral("1");
  EXPECT_TRUE(col.shown());
  EXPECT_TRUE(col.drawnInGraph());
  // An empty flag reads as not shown, the same state as RPM in the fresh table above.
  col.filter = QString();
  EXPECT_FALSE(col.shown());
  EXPECT_FALSE(col.drawnInGraph());
  col.filter = QStringLiteral("1");
  col.graphable = 0;
  EXPECT_FALSE(col.drawnInGraph());
  col.colour = QStringLiteral("65280");
  EXPECT_EQ(col.colourNumber(), 65280u);
  // Text that is no number gives 0, and a number that is too large is held at 16777215, so the
  // result stays within that range for these inputs.
  col.colour = QStringLiteral("junk");
  EXPECT_EQ(col.colourNumber(), 0u);
  col.colour = QStringLiteral("99999999");
  EXPECT_EQ(col.colourNumber(), 16777215u);
}

}  // namespace
