/*
 * Turns a log's header line into the table of column descriptors and lays out text in fixed-width
 * cells. Building looks names up among the known channels, gives other names default attributes,
 * and stops at the first blank name. Present columns therefore form an unbroken run from index 0,
 * which the count and the list header rely on. Header names and field texts go through the same
 * cell routine, so they line up under each other.
 */
#include "column_table.h"

#include "core/utilities.h"

#include <QLatin1StringView>

namespace logdata {

namespace {

struct KnownChannel {
  const char* name;
  int width;
  bool graphable;
  const char* colour;
  std::int16_t RememberedColumns::*position;  // nullptr when the channel has none
};

// Names match whole and by case, so "rpm" is handled as an unknown channel.
constexpr KnownChannel kKnownChannels[] = {
    {"Date", 8, false, "16777215", nullptr},
    {"Time", 8, false, "16777215", nullptr},
    {"Cycle", 5, true, "8421504", nullptr},
    {"RPM", 6, true, "8421631", nullptr},
    {"EGT", 4, true, "255", nullptr},
    {"Pump", 4, true, "32768", nullptr},
    {"Throttle", 9, true, "65280", nullptr},
    {"EcuBat", 6, true, "8454143", nullptr},
    {"RxBat", 6, true, "65535", nullptr},
    {"Fuel", 4, true, "16776960", nullptr},
    {"BaroAlt", 9, true, "16777215", &RememberedColumns::baroAlt},
    {"G", 7, true, "33023", nullptr},
    {"Airspeed", 8, true, "16711935", &RememberedColumns::airspeed},
    {"Longitude", 12, false, "16777215", &RememberedColumns::lon},
    {"Latitude", 12, false, "16777215", &RememberedColumns::lat},
    {"GPS Speed", 9, true, "12582912", &RememberedColumns::gpsSpeed},
    {"GPS Height", 10, true, "128", &RememberedColumns::gpsHeight},
    {"Notes", 40, false, "16777215", &RememberedColumns::notes},
};

constexpr int kExtraMinWidth = 8;
constexpr const char* kExtraColourEven = "12648447";  // pale yellow
constexpr const char* kExtraColourOdd = "16448";      // dark olive
constexpr double kWhite = 16777215.0;

const KnownChannel* knownChannel(const QString& name) {
  for (const KnownChannel& k : kKnownChannels)
    if (name == QLatin1StringView(k.name)) return &k;
  return nullptr;
}

}  // namespace

bool Column::shown() const { return core::leadingNumber(filter) == 1.0; }

bool Column::drawnInGraph() const { return present && graphable > 0 && shown(); }

quint32 Column::colourNumber() const {
  const double v = core::roundHalfEven(core::leadingNumber(colour));
  // The negated range test also sends NaN to white; the cast below needs a value within range.
  if (!(v >= 0.0 && v <= kWhite)) return static_cast<quint32>(kWhite);
  return static_cast<quint32>(v);
}

void ColumnTable::build(const QString& headerLine, const core::ColumnSettings& settings) {
  QString line = headerLine;
  const core::FieldArray fields = core::splitFields(line);
  // Back to -1 first, or a channel missing from this header would keep its index from the last
  // one.
  m_positions = RememberedColumns{};

  int count = kMaxColumns;
  for (int c = 0; c < kMaxColumns; ++c) {
    Column& col = m_columns[c];
    const QString name = core::trimBlanks(fields[c]);
    col.name = name;
    if (const KnownChannel* known = knownChannel(name)) {
      col.width = known->width;
      col.graphable = known->graphable ? 1 : 0;
      col.colour = settings.colours.value(name, QString::fromLatin1(known->colour));
      // When a name occurs twice, the later index wins.
      if (known->position) m_positions.*(known->position) = static_cast<std::int16_t>(c);
    } else if (name.isEmpty()) {
      // With "Date,Time,,RPM" the count is 2 and RPM gets no column.
      count = c;
      break;
    } else {
      // A 12-letter name gets width 12, a 4-letter one 8.
      col.width = std::max<int>(static_cast<int>(name.size()), kExtraMinWidth);
      col.graphable = 1;
      col.colour = settings.colours.value(name, QString::fromLatin1(c % 2 == 0 ? kExtraColourEven : kExtraColourOdd));
    }
  }
  for (int c = 0; c < kMaxColumns; ++c) {
    Column& col = m_columns[c];
    col.present = c < count;
    // Columns past the header's end describe nothing; clear what an older header left there.
    if (c > count) col.name.clear();
    if (c >= count) {
      col.width = 0;
      col.graphable = 0;
      col.colour.clear();
    }
  }

  for (int c = 0; c < kMaxColumns; ++c) {
    Column& col = m_columns[c];
    // Kept filters go by column index, not by name: if the new header has another order, the old
    // flag applies to whatever channel now stands there.
    if (!settings.keptFilters.contains(c)) col.filter = QStringLiteral("1");
    col.maximum = QStringLiteral("0");
    col.minimum = QStringLiteral("0");
    col.previous = QStringLiteral("0");
  }
}

int ColumnTable::presentCount() const {
  int c = 0;
  while (c < kMaxColumns && m_columns[c].present) ++c;
  return c;
}

QString ColumnTable::listHeader() const {
  QString header;
  const int n = presentCount();
  for (int c = 0; c < n; ++c)
    if (m_columns[c].shown()) header += cellText(m_columns[c].name, m_columns[c].width);
  return header;
}

QString ColumnTable::cell(const QString& text, int c) const {
  return cellText(text, c >= 0 && c < kMaxColumns ? m_columns[c].width : 0);
}

QString cellText(const QString& field, int width) {
  // QString::right returns the whole text for a negative count, so the width is clamped first.
  width = std::max(width, 0);
  QString cell;
  cell.reserve(width + 2);
  if (field.size() >= width) {
    // The end of a long text survives: "1234567" in width 4 gives "4567".
    cell = field.right(width);
  } else {
    // "RPM" in width 6 gets three blanks in front, 8 characters with the two added below.
    cell.fill(QLatin1Char(' '), width - field.size());
    cell += field;
  }
  cell += QLatin1String("  ");
  return cell;
}

}  // namespace logdata
