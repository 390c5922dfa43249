/*
 * Streams the rows that have a fix as one GPX track segment, straight to a device through a Sink.
 * The height column and the row times are settled before the loop, which then takes each row's
 * position, height and time in turn. Times become UTC text by integer arithmetic alone. The
 * outcome is known only when the Sink is finished at the end.
 */
#include "export/gpx_writer.h"

#include "analysis/row_time.h"
#include "core/utilities.h"
#include "export/xml_sink.h"

#include <QIODevice>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace exporting {

namespace {

// Counts the characters after conversion and puts the missing zeros first: 7 with digits 2 gives
// "07". A value longer than digits is written whole, never cut.
void putNumber(Sink& out, long long value, int digits) {
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  for (auto n = end - buf; n < digits; ++n) out.put('0');
  out.put(buf, std::size_t(end - buf));
}

// Civil date of a day count since 1970-01-01 (proleptic Gregorian calendar).
void civilDate(long long days, long long& year, int& month, int& day) {
  // Counts from 1 March of year 0, so a leap day falls at the end of its counting year. Day 0
  // becomes 719468: era 4, doe 135080, yoe 369, doy 306, mp 10, which gives 1 January 1970.
  days += 719468;
  // Division truncates towards zero, so negative counts are shifted first to round down; doe then
  // stays within 0 to 146096.
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long doe = days - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the counting year that began the March before, hence the added
  // one.
  year = yoe + era * 400 + (month <= 2);
}

// "YYYY-MM-DDTHH:MM:SS[.mmm]Z" of seconds since 1970 in UTC.
void putTime(Sink& out, double secondsSince1970) {
  // Rounded once, before the split, so 59.9996 s carries into the next minute instead of showing
  // 60 seconds.
  const long long ms = std::llround(secondsSince1970 * 1000.0);
  // The second remainder keeps times before 1970 in range: -1 ms gives 86399999 here and day -1
  // below.
  const long long msOfDay = ((ms % 86400000) + 86400000) % 86400000;
  const long long days = (ms - msOfDay) / 86400000;
  long long year = 0;
  int month = 0, day = 0;
  civilDate(days, year, month, day);
  putNumber(out, year, 4);
  out.put('-');
  putNumber(out, month, 2);
  out.put('-');
  putNumber(out, day, 2);
  out.put('T');
  putNumber(out, msOfDay / 3600000, 2);
  out.put(':');
  putNumber(out, msOfDay / 60000 % 60, 2);
  out.put(':');
  putNumber(out, msOfDay / 1000 % 60, 2);
  if (msOfDay % 1000 != 0) {
    out.put('.');
    putNumber(out, msOfDay % 1000, 3);
  }
  out.put('Z');
}

}  // namespace

GpxWriteResult writeGpx(QIODevice& device, const QString& logName, const logdata::LogStore& store,
                        const logdata::ColumnTable& table, RowRange range, int highType) {
  GpxWriteResult result;
  Sink out(device);
  out.put(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"Brennik Avelor Viewer\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\n");
  out.put(" <trk>\n  <name>");
  out.put(xmlText(core::trimBlanks(logName), {.quotes = true, .lineBreaks = false}));
  out.put("</name>\n  <trkseg>\n");

  const auto inTable = [&table](int c) { return present(table, c) ? c : -1; };
  const int heightColumn = highType == 0 ? store.layout().gpsHeightColumn : inTable(table.positions().baroAlt);
  const analysis::RowTimes times = analysis::rowTimesOf(store, table);
  const int first = std::max(range.first, 0);
  const int last = std::min(range.last, store.rowCount() - 1);
  std::array<QByteArrayView, logdata::kMaxColumns> fields{};
  for (int row = first; row <= last; ++row) {
    // A zero in either coordinate counts as no fix; such a row is neither written nor counted.
    if (store.longitude(row) == 0 || store.latitude(row) == 0) continue;
    // The coordinate reader's texts, written without its allocations.
    out.put("   <trkpt lat=\"");
    putShortest(out, store.latitude(row));
    out.put("\" lon=\"");
    putShortest(out, store.longitude(row));
    out.put("\">");
    // The array is reused from row to row, so the slot is read only when this row reaches the
    // column.
    if (heightColumn >= 0 && store.rowFields(row, fields) > heightColumn) {
      const QByteArrayView height = fields[std::size_t(heightColumn)];
      if (holdsNumber(height)) {
        out.put("<ele>");
        putShortest(out, fieldNumber(height));
        out.put("</ele>");
      }
    }
    if (times.hasDate(row)) {
      out.put("<time>");
      putTime(out, times.seconds(row));
      out.put("</time>");
    }
    out.put("</trkpt>");
    // Written a megabyte at a time so a million-row track never sits whole in memory.
    out.endLine("\n");
    ++result.points;
  }
  out.put("  </trkseg>\n </trk>\n</gpx>\n");
  result.ok = out.finish();
  return result;
}

}  // namespace exporting
