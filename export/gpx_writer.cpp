#include "export/gpx_writer.h"

#include "analysis/row_time.h"
#include "core/utilities.h"
#include "export/decimal_text.h"

#include <QIODevice>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace exporting {

namespace {

QByteArray xmlText(const QString& text) {
  QByteArray out;
  for (const QChar ch : text) {
    switch (ch.unicode()) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters are not allowed in XML 1.0 text.
        out += (ch.unicode() < 0x20 && ch != QLatin1Char('\t')) ? QByteArray("?") : QString(ch).toUtf8();
    }
  }
  return out;
}

// A field holds a value when it starts with a number ("", "-", "abc" do not).
bool holdsNumber(const QString& field) {
  const QString t = field.trimmed();
  int i = 0;
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
  if (i < t.size() && t[i] == QLatin1Char('.')) ++i;
  return i < t.size() && t[i].isDigit();
}

void putNumber(QByteArray& out, long long value, int digits) {
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  for (auto n = end - buf; n < digits; ++n) out += '0';
  out.append(buf, end - buf);
}

// Civil date of a day count since 1970-01-01 (proleptic Gregorian calendar).
void civilDate(long long days, long long& year, int& month, int& day) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long doe = days - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = yoe + era * 400 + (month <= 2);
}

// "YYYY-MM-DDTHH:MM:SS[.mmm]Z" into buf; its length.
std::size_t timeText(char (&buf)[40], double secondsSince1970) {
  const long long ms = std::llround(secondsSince1970 * 1000.0);
  const long long msOfDay = ((ms % 86400000) + 86400000) % 86400000;
  const long long days = (ms - msOfDay) / 86400000;
  long long year = 0;
  int month = 0, day = 0;
  civilDate(days, year, month, day);
  QByteArray t;
  t.reserve(32);
  putNumber(t, year, 4);
  t += '-';
  putNumber(t, month, 2);
  t += '-';
  putNumber(t, day, 2);
  t += 'T';
  putNumber(t, msOfDay / 3600000, 2);
  t += ':';
  putNumber(t, msOfDay / 60000 % 60, 2);
  t += ':';
  putNumber(t, msOfDay / 1000 % 60, 2);
  if (msOfDay % 1000 != 0) {
    t += '.';
    putNumber(t, msOfDay % 1000, 3);
  }
  t += 'Z';
  const std::size_t n = std::min<std::size_t>(std::size_t(t.size()), sizeof buf);
  std::memcpy(buf, t.constData(), n);
  return n;
}

void putShortest(QByteArray& out, double value) {
  char buf[40];
  out.append(buf, qsizetype(shortest(buf, value)));
}

}  // namespace

QString gpxTime(double secondsSince1970) {
  char buf[40];
  return QString::fromLatin1(buf, qsizetype(timeText(buf, secondsSince1970)));
}

GpxWriteResult writeGpx(QIODevice& out, const QString& logName, const logdata::LogStore& store,
                        const logdata::ColumnTable& table, RowRange range, int highType) {
  GpxWriteResult result;
  QByteArray text;
  text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<gpx version=\"1.1\" creator=\"Brennik Avelor Viewer\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
          "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\n";
  const QString name = core::trimBlanks(logName);
  text += " <trk>\n  <name>" + xmlText(name) + "</name>\n  <trkseg>\n";

  const int present = table.presentCount();
  const auto inTable = [present](int c) { return c >= 0 && c < present ? c : -1; };
  const int heightColumn = highType == 0 ? store.layout().gpsHeightColumn : inTable(table.positions().baroAlt);
  const analysis::RowTimes times(store, inTable(analysis::columnNamed(table, QStringLiteral("Date"))),
                                 inTable(analysis::columnNamed(table, QStringLiteral("Time"))));
  const int first = std::max(range.first, 0);
  const int last = std::min(range.last, store.rowCount() - 1);
  for (int row = first; row <= last; ++row) {
    if (store.longitude(row) == 0 || store.latitude(row) == 0) continue;
    // The coordinate reader's texts, written without its allocations.
    text += "   <trkpt lat=\"";
    putShortest(text, store.latitude(row));
    text += "\" lon=\"";
    putShortest(text, store.longitude(row));
    text += "\">";
    if (heightColumn >= 0 && holdsNumber(store.fullField(heightColumn, row))) {
      text += "<ele>";
      putShortest(text, store.number(heightColumn, row));
      text += "</ele>";
    }
    if (times.hasDate(row)) {
      char buf[40];
      text += "<time>";
      text.append(buf, qsizetype(timeText(buf, times.seconds(row))));
      text += "</time>";
    }
    text += "</trkpt>\n";
    ++result.points;
    // Written in pieces so a million-row track never sits whole in memory.
    if (text.size() > (1 << 20)) {
      if (out.write(text) != text.size()) result.ok = false;
      text.resize(0);
    }
  }
  text += "  </trkseg>\n </trk>\n</gpx>\n";
  if (out.write(text) != text.size()) result.ok = false;
  return result;
}

}  // namespace exporting
