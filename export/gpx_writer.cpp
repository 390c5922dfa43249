#include "export/gpx_writer.h"

#include "analysis/row_time.h"
#include "core/utilities.h"

#include <QDateTime>
#include <QIODevice>
#include <cmath>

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

}  // namespace

QString gpxTime(double secondsSince1970) {
  const qint64 ms = qint64(std::llround(secondsSince1970 * 1000.0));
  const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
  return time.toString(ms % 1000 == 0 ? Qt::ISODate : Qt::ISODateWithMs);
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
    text += "   <trkpt lat=\"" + store.coordinate(row, 'Y').toLatin1() + "\" lon=\"" +
            store.coordinate(row, 'X').toLatin1() + "\">";
    if (heightColumn >= 0) {
      const QString field = store.fullField(heightColumn, row);
      if (holdsNumber(field)) text += "<ele>" + core::shortestDecimal(store.number(heightColumn, row)).toLatin1() + "</ele>";
    }
    if (times.hasDate(row)) text += "<time>" + gpxTime(times.seconds(row)).toLatin1() + "</time>";
    text += "</trkpt>\n";
    ++result.points;
    // Written in pieces so a million-row track never sits whole in memory.
    if (text.size() > (1 << 20)) {
      if (out.write(text) != text.size()) result.ok = false;
      text.clear();
    }
  }
  text += "  </trkseg>\n </trk>\n</gpx>\n";
  if (out.write(text) != text.size()) result.ok = false;
  return result;
}

}  // namespace exporting
