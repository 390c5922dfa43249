#include "kml_writer.h"

#include "core/options.h"
#include "core/utilities.h"

#include <QIODevice>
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
    m_buffer.clear();
  }
  QIODevice& m_device;
  QByteArray m_buffer;
  bool m_ok = true;
};

bool present(const logdata::ColumnTable& table, int c) {
  return c >= 0 && c < logdata::kMaxColumns && c < table.presentCount();
}

// The field reader's text carried out whole: right-aligned in the column's width, never cut.
QString fieldText(const logdata::LogStore& store, const logdata::ColumnTable& table, int c, int row) {
  QString text = store.fullField(c, row);
  const int width = table[c].width;
  if (text.size() < width) text.prepend(QString(width - text.size(), QLatin1Char(' ')));
  return text;
}

bool isZero(const QString& coordinate) { return core::leadingNumber(coordinate) == 0.0; }

int speedInterval(const KmlSettings& s, double speed) {
  if (speed <= 10) return s.steps[2];
  if (speed <= 25) return s.steps[3];
  if (speed <= 50) return s.steps[4];
  return s.steps[5];
}

// Walks the rows of the points document and reports each mark point with its coordinates.
template <typename OnMark>
void visitMarks(const logdata::LogStore& store, const logdata::ColumnTable& table, RowRange range,
                const KmlSettings& s, OnMark onMark) {
  const int step = loopStep(s);
  const auto& pos = table.positions();
  const int speedColumn = present(table, pos.gpsSpeed) ? pos.gpsSpeed : present(table, pos.airspeed) ? pos.airspeed : -1;
  QString markLon = QStringLiteral("0");
  QString markLat = QStringLiteral("0");
  int counter = 0;
  for (qint64 r = range.first; r <= range.last; r += step) {
    const int row = static_cast<int>(r);
    const QString x = store.coordinate(row, 'X');
    const QString y = store.coordinate(row, 'Y');
    ++counter;
    bool mark = false;
    switch (s.exportType) {
      case 0: mark = true; break;
      case 1:
        if (core::flatDistance(markLon, x, markLat, y) > s.steps[1]) {
          mark = true;
          markLon = x;
          markLat = y;
          counter = 0;
        }
        break;
      case 2: {
        if (speedColumn < 0) {
          mark = true;
          break;
        }
        // The program's own number reading: "." whatever the locale.
        if (counter >= speedInterval(s, store.number(speedColumn, row))) {
          mark = true;
          counter = 0;
        }
        break;
      }
      default: break;
    }
    if (row == range.last || r + step > range.last) mark = true;
    if (mark) onMark(row, x, y);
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
  visitMarks(store, table, range, settings, [&](int row, const QString&, const QString&) { rows.push_back(row); });
  return rows;
}

QString altitudeText(double value) {
  QString text = core::shortestDecimal(value);
  if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
  else if (text.startsWith(QLatin1String("-0."))) text.remove(1, 1);
  return text;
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

  visitMarks(store, table, range, s, [&](int row, const QString& x, const QString& y) {
    if (isZero(x) || isZero(y)) return;
    QByteArray& b = sink.buffer();
    const QByteArray lon = x.toLatin1();
    const QByteArray lat = y.toLatin1();
    b += "<Placemark>";
    if (s.startEnd > 0 && row == range.first) {
      b += "<name>START</name>";
    } else if (s.startEnd > 0 && row == range.last) {
      b += "<name>END</name>";
    } else if (s.export3 > 0) {
      b += "<name>";
      if (id >= 0) appendXml(b, fieldText(store, table, id, row));
      else b += ' ' + QByteArray::number(row + 1);
      b += "</name>";
    }
    b += "<description>";
    for (const Described& d : described) {
      b += d.label;
      appendXml(b, fieldText(store, table, d.column, row));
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
      b += gps ? store.coordinate(row, 'Z').toLatin1() : altitudeText(store.number(baroColumn, row)).toLatin1();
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
  for (qint64 r = range.first; r <= range.last; r += step) {
    const int row = static_cast<int>(r);
    const QString x = store.coordinate(row, 'X');
    const QString y = store.coordinate(row, 'Y');
    if (isZero(x) || isZero(y)) continue;
    QByteArray& b = sink.buffer();
    b += x.toLatin1();
    b += ',';
    b += y.toLatin1();
    b += ',';
    b += store.coordinate(row, 'Z').toLatin1();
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
