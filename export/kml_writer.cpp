#include "kml_writer.h"

#include "core/options.h"
#include "core/utilities.h"

#include <QIODevice>
#include <charconv>
#include <cmath>
#include <QStringView>

namespace exporting {

namespace {

constexpr const char* kNamespace20 = "http://earth.google.com/kml/2.0";
constexpr const char* kNamespace22 = "http://www.opengis.net/kml/2.2";
constexpr const char* kEol = "\r\n";
constexpr qsizetype kFlushBytes = 1 << 20;

// Appends text as UTF-8 with the XML escapes; characters XML cannot carry become "?".
void appendXml(QByteArray& out, QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += (c < 0x20 && c != '\t' && c != '\n' && c != '\r') ? '?' : static_cast<char>(c);
      }
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      out += text.mid(i, 2).toUtf8();
      ++i;
    } else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
      out += '?';
    } else {
      out += text.mid(i, 1).toUtf8();
    }
  }
}

QByteArray xml(QStringView text) {
  QByteArray out;
  appendXml(out, text);
  return out;
}

// Writes what the buffer holds once it is large, so a long document never sits in memory whole.
class Sink {
 public:
  explicit Sink(QIODevice& device) : m_device(device) { m_buffer.reserve(kFlushBytes + 4096); }
  QByteArray& buffer() { return m_buffer; }
  void line(const QByteArray& text) {
    m_buffer += text;
    m_buffer += kEol;
    flushIfLarge();
  }
  void endLine() {
    m_buffer += kEol;
    flushIfLarge();
  }
  void flushIfLarge() {
    if (m_buffer.size() >= kFlushBytes) flush();
  }
  bool finish() {
    flush();
    return m_ok;
  }

 private:
  void flush() {
    if (m_buffer.isEmpty()) return;
    if (m_device.write(m_buffer) != m_buffer.size()) m_ok = false;
    m_buffer.resize(0);  // keeps the capacity
  }
  QIODevice& m_device;
  QByteArray m_buffer;
  bool m_ok = true;
};

bool present(const logdata::ColumnTable& table, int c) {
  return c >= 0 && c < logdata::kMaxColumns && c < table.presentCount();
}

// The text core::shortestDecimal gives (up to 15 significant digits, as "%.15g"), without the
// allocations: the documents write millions of numbers.
void appendShortest(QByteArray& out, double value) {
  if (value == 0.0 || !std::isfinite(value)) {
    out += '0';
    return;
  }
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15).ptr;
  out.append(buf, end - buf);
}

// A field of the log (Latin-1 bytes) as the field reader gives it, right-aligned in the column's
// width but never cut, in UTF-8 with the XML escapes.
bool plainAscii(QByteArrayView field) {
  for (const char ch : field) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x80 || c == '&' || c == '<' || c == '>') return false;
  }
  return true;
}

void appendField(QByteArray& out, QByteArrayView field, int width) {
  for (qsizetype pad = width - field.size(); pad > 0; --pad) out += ' ';
  // Most fields are plain numbers: one copy.
  if (plainAscii(field)) {
    out.append(field);
    return;
  }
  for (const char ch : field) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += (c < 0x20 && c != '\t' && c != '\n' && c != '\r') ? '?' : ch;
    }
  }
}

double number(QByteArrayView field) { return core::leadingNumber(field.data(), static_cast<std::size_t>(field.size())); }

int speedInterval(const KmlSettings& s, double speed) {
  if (speed <= 10) return s.steps[2];
  if (speed <= 25) return s.steps[3];
  if (speed <= 50) return s.steps[4];
  return s.steps[5];
}

// One visited row: its fields from one pass over the line, and its position.
struct RowValues {
  int row = 0;
  std::array<QByteArrayView, logdata::kMaxColumns> fields{};
  double lon = 0;
  double lat = 0;
  bool hasFix() const { return lon != 0 && lat != 0; }
};

// Walks the rows of the points document and reports each mark point.
template <typename OnMark>
void visitMarks(const logdata::LogStore& store, const logdata::ColumnTable& table, RowRange range,
                const KmlSettings& s, OnMark onMark) {
  const int step = loopStep(s);
  const auto& pos = table.positions();
  const int speedColumn = present(table, pos.gpsSpeed) ? pos.gpsSpeed : present(table, pos.airspeed) ? pos.airspeed : -1;
  double markLon = 0;
  double markLat = 0;
  int counter = 0;
  RowValues v;
  for (qint64 r = range.first; r <= range.last; r += step) {
    v.row = static_cast<int>(r);
    store.rowFields(v.row, v.fields);
    v.lon = store.longitude(v.row);
    v.lat = store.latitude(v.row);
    ++counter;
    bool mark = false;
    switch (s.exportType) {
      case 0: mark = true; break;
      case 1:
        if (core::groundDistance(markLon, v.lon, markLat, v.lat) > s.steps[1]) {
          mark = true;
          markLon = v.lon;
          markLat = v.lat;
          counter = 0;
        }
        break;
      case 2:
        // The program's own number reading: "." whatever the locale.
        if (speedColumn < 0 || counter >= speedInterval(s, number(v.fields[std::size_t(speedColumn)]))) {
          mark = true;
          if (speedColumn >= 0) counter = 0;
        }
        break;
      default: break;
    }
    if (v.row == range.last || r + step > range.last) mark = true;
    if (mark) onMark(v);
  }
}

}  // namespace

KmlSettings KmlSettings::from(const core::Options& o, const QString& idPoint) {
  KmlSettings s;
  s.export1 = o.Export1;
  s.export2 = o.Export2;
  s.export3 = o.Export3;
  s.export4 = o.Export4;
  s.highType = o.HighType;
  s.startEnd = o.StartEnd;
  s.exportType = o.ExportType;
  s.steps = {o.Export_Step_1, o.Export_Step_2, o.Export_Step_3, o.Export_Step_4, o.Export_Step_5, o.Export_Step_6};
  s.idPoint = idPoint;
  return s;
}

KmlKind kmlKind(const KmlSettings& s) {
  if (s.export1 > 0) return KmlKind::Points;
  if (s.export2 >= 1) return KmlKind::Track;
  return KmlKind::None;
}

int loopStep(const KmlSettings& s) { return s.exportType != 0 ? 1 : std::max<int>(s.steps[0], 1); }

int idColumn(const logdata::ColumnTable& table, const QString& idPoint) {
  if (core::trimBlanks(idPoint).isEmpty()) return -1;
  for (int c = 0; c < table.presentCount(); ++c)
    if (core::trimBlanks(table[c].name) == idPoint) return c;
  return -1;
}

std::vector<int> markRows(const logdata::LogStore& store, const logdata::ColumnTable& table, RowRange range,
                          const KmlSettings& settings) {
  std::vector<int> rows;
  visitMarks(store, table, range, settings, [&](const RowValues& v) { rows.push_back(v.row); });
  return rows;
}

namespace {
void appendAltitude(QByteArray& out, double value) {
  const qsizetype start = out.size();
  appendShortest(out, value);
  const QByteArrayView text = QByteArrayView(out).sliced(start);
  if (text.startsWith("0.")) out.remove(start, 1);
  else if (text.startsWith("-0.")) out.remove(start + 1, 1);
}
}  // namespace

QString altitudeText(double value) {
  QByteArray text;
  appendAltitude(text, value);
  return QString::fromLatin1(text);
}

KmlWriteResult writePointsDocument(QIODevice& out, const QString& logName, const logdata::LogStore& store,
                                   const logdata::ColumnTable& table, RowRange range, const KmlSettings& s) {
  KmlWriteResult result;
  Sink sink(out);
  const QByteArray name = xml(logName);
  sink.line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  sink.line(QByteArray("<kml xmlns=\"") + kNamespace20 + "\"><Document><name>" + name +
            ".kml</name><Style id=\"khStyle615\"><IconStyle id=\"khIconStyle616\"><Icon><href>root://icons/"
            "palette-3.png</href><x>224</x><w>32</w><h>32</h></Icon></IconStyle></Style><Folder><name></name>"
            "<open>1</open>");
  sink.line("<Folder><name>" + name + "</name>");

  // What every placemark shares: the described columns with their escaped names, the altitude.
  struct Described {
    int column;
    QByteArray label;  // name and ":"
  };
  std::vector<Described> described;
  for (int c = 0; c < table.presentCount(); ++c)
    if (table[c].shown()) described.push_back({c, xml(table[c].name) + ':'});
  const auto& pos = table.positions();
  const bool gps = s.highType == 0;
  const int baroColumn = present(table, pos.baroAlt) ? pos.baroAlt : -1;
  const bool absolute = gps ? store.layout().gpsHeightColumn >= 0 : baroColumn >= 0;
  const QByteArray mode = absolute ? "absolute" : "relative";
  const QByteArray extrude = s.export4 > 0 ? "<extrude>1</extrude>" : "";
  const int id = idColumn(table, s.idPoint);

  const int gpsHeight = store.layout().gpsHeightColumn;
  QByteArray lon, lat;
  visitMarks(store, table, range, s, [&](const RowValues& v) {
    if (!v.hasFix()) return;
    QByteArray& b = sink.buffer();
    lon.clear();
    lat.clear();
    appendShortest(lon, v.lon);
    appendShortest(lat, v.lat);
    b += "<Placemark>";
    if (s.startEnd > 0 && v.row == range.first) {
      b += "<name>START</name>";
    } else if (s.startEnd > 0 && v.row == range.last) {
      b += "<name>END</name>";
    } else if (s.export3 > 0) {
      b += "<name>";
      if (id >= 0) appendField(b, v.fields[std::size_t(id)], table[id].width);
      else b += ' ' + QByteArray::number(v.row + 1);
      b += "</name>";
    }
    b += "<description>";
    for (const Described& d : described) {
      b += d.label;
      appendField(b, v.fields[std::size_t(d.column)], table[d.column].width);
      b += '\n';
    }
    b += "</description><LookAt><longitude>";
    b += lon;
    b += "</longitude><latitude>";
    b += lat;
    b += "</latitude><range>3000</range><tilt>0</tilt><heading>0</heading></LookAt><styleUrl>root://styles#default"
         "</styleUrl><Point><altitudeMode>";
    b += mode;
    b += "</altitudeMode>";
    b += extrude;
    b += "<coordinates>";
    b += lon;
    b += ',';
    b += lat;
    if (absolute) {
      b += ',';
      if (gps) appendShortest(b, core::roundHalfEven(number(v.fields[std::size_t(gpsHeight)])));
      else appendAltitude(b, number(v.fields[std::size_t(baroColumn)]));
    }
    b += "</coordinates></Point></Placemark>";
    sink.endLine();
    ++result.placemarks;
  });

  sink.line("</Folder>");
  sink.line("</Folder>");
  sink.line("</Document>");
  sink.line("</kml>");
  result.ok = sink.finish();
  return result;
}

KmlWriteResult writeTrackDocument(QIODevice& out, const QString& logName, const logdata::LogStore& store,
                                  RowRange range, const KmlSettings& s) {
  KmlWriteResult result;
  Sink sink(out);
  const QByteArray name = xml(logName);
  const QByteArray extrude = s.export4 > 0 ? "<extrude>1</extrude>" : "";
  sink.line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  sink.line(QByteArray("<kml xmlns=\"") + kNamespace22 + "\"> <Document><name>" + name + "</name>");
  // The line and poly styles sit in the style the placemark names, their colours as aabbggrr.
  sink.line(" <Style id=\"yellowLineGreenPoly\"><LineStyle><color>ff0000ff</color><width>4</width></LineStyle>"
            "<PolyStyle><color>000000ff</color></PolyStyle></Style><Placemark><name>" +
            name + "</name><description>   </description><styleUrl>#yellowLineGreenPoly</styleUrl><LineString>" +
            extrude + "<tessellate>1</tessellate><altitudeMode>absolute</altitudeMode>");
  sink.line("<coordinates> ");
  const int step = loopStep(s);
  const int gpsHeight = store.layout().gpsHeightColumn;
  for (qint64 r = range.first; r <= range.last; r += step) {
    const int row = static_cast<int>(r);
    const double lon = store.longitude(row);
    const double lat = store.latitude(row);
    if (lon == 0 || lat == 0) continue;
    QByteArray& b = sink.buffer();
    appendShortest(b, lon);
    b += ',';
    appendShortest(b, lat);
    b += ',';
    appendShortest(b, gpsHeight >= 0 ? core::roundHalfEven(store.number(gpsHeight, row)) : 0.0);
    b += "  ";
    sink.endLine();
    ++result.trackPoints;
  }
  sink.line("</coordinates></LineString> </Placemark></Document> </kml>");
  result.ok = sink.finish();
  return result;
}

KmlWriteResult writeKml(QIODevice& out, const QString& logName, const logdata::LogStore& store,
                        const logdata::ColumnTable& table, RowRange range, const KmlSettings& settings) {
  switch (kmlKind(settings)) {
    case KmlKind::Points: return writePointsDocument(out, logName, store, table, range, settings);
    case KmlKind::Track: return writeTrackDocument(out, logName, store, range, settings);
    case KmlKind::None: break;
  }
  return {};
}

}  // namespace exporting
