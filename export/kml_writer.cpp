#include "kml_writer.h"

#include "analysis/track_colouring.h"
#include "core/options.h"
#include "core/utilities.h"
#include "export/decimal_text.h"
#include "export/xml_sink.h"
#include "logdata/parallel_runs.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringView>
#include <charconv>
#include <cmath>
#include <cstring>

namespace exporting {

namespace {

constexpr const char* kNamespace20 = "http://earth.google.com/kml/2.0";
constexpr const char* kNamespace22 = "http://www.opengis.net/kml/2.2";

// Barometric altitude: no leading zero before the point (".5", "-.5").
std::size_t altitude(char (&buf)[40], double value) {
  std::size_t n = shortest(buf, value);
  const std::size_t zero = buf[0] == '-' ? 1 : 0;
  if (n > zero + 1 && buf[zero] == '0' && buf[zero + 1] == '.') {
    std::memmove(buf + zero, buf + zero + 1, n - zero - 1);
    --n;
  }
  return n;
}

bool plainAscii(QByteArrayView field) {
  for (const char ch : field) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x80 || c == '&' || c == '<' || c == '>') return false;
  }
  return true;
}

// A field of the log (Latin-1 bytes) as the field reader gives it, right-aligned in the column's
// width but never cut, in UTF-8 with the XML escapes.
void putField(Sink& out, QByteArrayView field, int width) {
  out.pad(width - field.size());
  // Most fields are plain numbers: one copy.
  if (plainAscii(field)) {
    out.put(field);
    return;
  }
  for (const char ch : field) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80) {
      out.put(static_cast<char>(0xC0 | (c >> 6)));
      out.put(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c == '&') {
      out.put("&amp;");
    } else if (c == '<') {
      out.put("&lt;");
    } else if (c == '>') {
      out.put("&gt;");
    } else {
      out.put((c < 0x20 && c != '\t' && c != '\n' && c != '\r') ? '?' : ch);
    }
  }
}

int speedInterval(const KmlSettings& s, double speed) {
  if (speed <= 10) return s.steps[2];
  if (speed <= 25) return s.steps[3];
  if (speed <= 50) return s.steps[4];
  return s.steps[5];
}

// One visited row: its fields from one pass over the line (read where a rule needs them), and its position.
struct RowValues {
  int row = 0;
  std::array<QByteArrayView, logdata::kMaxColumns> fields{};
  double lon = 0;
  double lat = 0;
  bool hasFix() const { return lon != 0 && lat != 0; }
};

// Walks the rows of the points document and reports each mark point.
template <typename OnMark>
void visitMarks(const logdata::LogStore& store, const logdata::ColumnTable& table, RowRange range, const KmlSettings& s,
                OnMark onMark, platform::ProgressPoll* poll = nullptr) {
  const int step = loopStep(s);
  const auto& pos = table.positions();
  const int speedColumn = present(table, pos.gpsSpeed)   ? pos.gpsSpeed
                          : present(table, pos.airspeed) ? pos.airspeed
                                                         : -1;
  double markLon = 0;
  double markLat = 0;
  int counter = 0;
  RowValues v;
  for (qint64 r = range.first; r <= range.last; r += step) {
    if (poll && !(*poll)(r - range.first)) return;
    v.row = static_cast<int>(r);
    if (s.exportType == 2 && speedColumn >= 0) store.rowFields(v.row, v.fields);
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
        if (speedColumn < 0) {
          mark = true;
        } else if (counter >= speedInterval(s, fieldNumber(v.fields[std::size_t(speedColumn)]))) {
          mark = true;
          counter = 0;
        }
        break;
      default: break;
    }
    if (v.row == range.last || r + step > range.last) mark = true;
    if (mark) onMark(v);
  }
}

// The altitude channel counts only where it holds a number on a row with a fix among the visited
// ones: a recorder without that sensor writes the column empty, and 0 m absolute would put every
// point under the terrain.
bool anyAltitude(const logdata::LogStore& store, RowRange range, int step, int column) {
  std::array<QByteArrayView, logdata::kMaxColumns> fields{};
  for (qint64 r = range.first; r <= range.last; r += step) {
    const int row = static_cast<int>(r);
    if (store.longitude(row) == 0 || store.latitude(row) == 0) continue;
    if (store.rowFields(row, fields) > column && holdsNumber(fields[std::size_t(column)])) return true;
  }
  return false;
}

}  // namespace

KmlSettings KmlSettings::from(const core::Options& o, const QString& idPoint) {
  KmlSettings s;
  s.markPoints = o.markPoints;
  s.trackLines = o.trackLines;
  s.namePoints = o.namePoints;
  s.heightLines = o.heightLines;
  s.highType = o.altitudeSource;
  s.startEnd = o.startEndLabels;
  s.exportType = o.markInterval;
  s.steps = {o.everyNthPoint,   o.minimumDistance, o.speedStepUpTo10,
             o.speedStep10To25, o.speedStep25To50, o.speedStepAbove50};
  s.idPoint = idPoint;
  return s;
}

KmlKind kmlKind(const KmlSettings& s) {
  // Settings that choose no document would leave an empty file: a KML reader takes none.
  if (s.markPoints <= 0 && s.trackLines >= 1) return KmlKind::Track;
  return KmlKind::Points;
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

QString altitudeText(double value) {
  char buf[40];
  return QString::fromLatin1(buf, static_cast<qsizetype>(altitude(buf, value)));
}

KmlWriteResult writePointsDocument(QIODevice& device, const QString& logName, const logdata::LogStore& store,
                                   const logdata::ColumnTable& table, RowRange range, const KmlSettings& s,
                                   const platform::ProgressCallback& progress) {
  KmlWriteResult result;
  platform::ProgressPoll poll(progress, qint64(range.last) - range.first + 1);
  Sink out(device);
  const QByteArray name = xmlText(logName);
  out.line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  out.line(QByteArray("<kml xmlns=\"") + kNamespace20 + "\"><Document><name>" + name +
           ".kml</name><Style id=\"khStyle615\"><IconStyle id=\"khIconStyle616\"><Icon><href>root://icons/"
           "palette-3.png</href><x>224</x><w>32</w><h>32</h></Icon></IconStyle></Style><Folder><name></name>"
           "<open>1</open>");
  out.line("<Folder><name>" + name + "</name>");

  // What every placemark shares: the described columns with their escaped names, the altitude.
  struct Described {
    int column;
    int width;
    QByteArray label;  // name and ":"
  };
  std::vector<Described> described;
  for (int c = 0; c < table.presentCount(); ++c)
    if (table[c].shown()) described.push_back({c, table[c].width, xmlText(table[c].name) + ':'});
  const auto& pos = table.positions();
  const bool gps = s.highType == 0;
  const int gpsHeight = store.layout().gpsHeightColumn;
  const int baroColumn = present(table, pos.baroAlt) ? pos.baroAlt : -1;
  const int altitudeColumn = gps ? gpsHeight : baroColumn;
  const bool absolute = altitudeColumn >= 0 && anyAltitude(store, range, loopStep(s), altitudeColumn);
  const QByteArray mode = absolute ? "absolute" : "relative";
  const QByteArray extrude = s.heightLines > 0 ? "<extrude>1</extrude>" : "";
  const int id = idColumn(table, s.idPoint);

  // One placemark: reads only the row and what every placemark shares, so placemarks can be
  // formatted side by side.
  const auto placemark = [&](Sink& sink, const RowValues& v) {
    char lon[40];
    char lat[40];
    const std::size_t lonSize = shortest(lon, v.lon);
    const std::size_t latSize = shortest(lat, v.lat);
    sink.put("<Placemark>");
    if (s.startEnd > 0 && v.row == range.first) {
      sink.put("<name>START</name>");
    } else if (s.startEnd > 0 && v.row == range.last) {
      sink.put("<name>END</name>");
    } else if (s.namePoints > 0) {
      sink.put("<name>");
      if (id >= 0) {
        putField(sink, v.fields[std::size_t(id)], table[id].width);
      } else {
        sink.put(' ');
        putShortest(sink, v.row + 1.0);
      }
      sink.put("</name>");
    }
    sink.put("<description>");
    for (const Described& d : described) {
      sink.put(d.label);
      putField(sink, v.fields[std::size_t(d.column)], d.width);
      sink.put('\n');
    }
    sink.put("</description><LookAt><longitude>");
    sink.put(lon, lonSize);
    sink.put("</longitude><latitude>");
    sink.put(lat, latSize);
    sink.put(
        "</latitude><range>3000</range><tilt>0</tilt><heading>0</heading></LookAt><styleUrl>root://styles#default"
        "</styleUrl><Point><altitudeMode>");
    sink.put(mode);
    sink.put("</altitudeMode>");
    sink.put(extrude);
    sink.put("<coordinates>");
    sink.put(lon, lonSize);
    sink.put(',');
    sink.put(lat, latSize);
    if (absolute) {
      sink.put(',');
      char z[40];
      if (gps)
        sink.put(z, shortest(z, core::roundHalfEven(fieldNumber(v.fields[std::size_t(gpsHeight)]))));
      else
        sink.put(z, altitude(z, fieldNumber(v.fields[std::size_t(baroColumn)])));
    }
    sink.put("</coordinates></Point></Placemark>");
    sink.endLine();
  };

  // The marks are found in order (the distance and speed rules depend on the marks before them);
  // each batch of them is then formatted in parts on all cores and written in order, so only one
  // batch of text is ever held.
  constexpr std::size_t kMarksPerPart = 512;
  constexpr int kPartsAtOnce = 16;  // some 5 MB of text in memory at most
  std::vector<int> batch;
  batch.reserve(kMarksPerPart * kPartsAtOnce);
  const auto writeBatch = [&] {
    const std::size_t parts = (batch.size() + kMarksPerPart - 1) / kMarksPerPart;
    std::vector<QByteArray> text(parts);
    logdata::runChunks(int(parts), logdata::coresUpTo(kPartsAtOnce), [&](int j) {
      QBuffer buffer(&text[std::size_t(j)]);
      buffer.open(QIODevice::WriteOnly);
      Sink sink(buffer);
      RowValues v;
      const std::size_t from = std::size_t(j) * kMarksPerPart;
      const std::size_t to = std::min(from + kMarksPerPart, batch.size());
      for (std::size_t m = from; m < to; ++m) {
        v.row = batch[m];
        store.rowFields(v.row, v.fields);
        v.lon = store.longitude(v.row);
        v.lat = store.latitude(v.row);
        placemark(sink, v);
      }
      sink.finish();
    });
    for (const QByteArray& part : text) out.block(part);
    result.placemarks += qint64(batch.size());
    batch.clear();
  };
  visitMarks(
      store, table, range, s,
      [&](const RowValues& v) {
        if (!v.hasFix()) return;
        batch.push_back(v.row);
        if (batch.size() == batch.capacity()) writeBatch();
      },
      &poll);
  if (poll.stopped()) {
    result.ok = false;
    result.cancelled = true;
    return result;
  }
  writeBatch();

  out.line("</Folder>");
  out.line("</Folder>");
  out.line("</Document>");
  out.line("</kml>");
  result.ok = out.finish();
  return result;
}

namespace {

struct TrackPoint {
  double lon, lat, height;
};

// Calls visit(row, point) for the rows of the track document that have a fix, counting them;
// false when the progress stopped the writing (the result says so).
template <typename Visit>
bool visitTrackPoints(const logdata::LogStore& store, RowRange range, const KmlSettings& s,
                      platform::ProgressPoll& poll, KmlWriteResult& result, Visit&& visit) {
  const int step = loopStep(s);
  const int gpsHeight = store.layout().gpsHeightColumn;
  for (qint64 r = range.first; r <= range.last; r += step) {
    if (!poll(r - range.first)) {
      result.ok = false;
      result.cancelled = true;
      return false;
    }
    const int row = static_cast<int>(r);
    const double lon = store.longitude(row);
    const double lat = store.latitude(row);
    if (lon == 0 || lat == 0) continue;
    visit(row, TrackPoint{lon, lat, gpsHeight >= 0 ? core::roundHalfEven(store.number(gpsHeight, row)) : 0.0});
    ++result.trackPoints;
  }
  return true;
}

// A track document under way: its result, the progress over the range's rows, the sink, the
// log's name and the lines' extrusion; made with the XML declaration and the document's name written.
struct TrackDocument {
  TrackDocument(QIODevice& device, const QString& logName, RowRange range, const KmlSettings& s,
                const platform::ProgressCallback& progress)
      : poll(progress, qint64(range.last) - range.first + 1),
        out(device),
        name(xmlText(logName)),
        extrude(s.heightLines > 0 ? "<extrude>1</extrude>" : "") {
    out.line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    out.line(QByteArray("<kml xmlns=\"") + kNamespace22 + "\"> <Document><name>" + name + "</name>");
  }
  // Ends the document with its closing line; the result says whether all of it was written.
  KmlWriteResult finish(const char* closing) {
    out.line(closing);
    result.ok = out.finish();
    return result;
  }

  KmlWriteResult result;
  platform::ProgressPoll poll;
  Sink out;
  const QByteArray name;
  const QByteArray extrude;
};

void putTrackPoint(Sink& out, const TrackPoint& p) {
  putShortest(out, p.lon);
  out.put(',');
  putShortest(out, p.lat);
  out.put(',');
  putShortest(out, p.height);
  out.put("  ");
  out.endLine();
}

}  // namespace

KmlWriteResult writeTrackDocument(QIODevice& device, const QString& logName, const logdata::LogStore& store,
                                  RowRange range, const KmlSettings& s, const platform::ProgressCallback& progress) {
  TrackDocument doc(device, logName, range, s, progress);
  // The line and poly styles sit in the style the placemark names, their colours as aabbggrr.
  doc.out.line(
      " <Style id=\"yellowLineGreenPoly\"><LineStyle><color>ff0000ff</color><width>4</width></LineStyle>"
      "<PolyStyle><color>000000ff</color></PolyStyle></Style><Placemark><name>" +
      doc.name + "</name><description>   </description><styleUrl>#yellowLineGreenPoly</styleUrl><LineString>" +
      doc.extrude + "<tessellate>1</tessellate><altitudeMode>absolute</altitudeMode>");
  doc.out.line("<coordinates> ");
  if (!visitTrackPoints(store, range, s, doc.poll, doc.result,
                        [&](int, const TrackPoint& p) { putTrackPoint(doc.out, p); }))
    return doc.result;
  return doc.finish("</coordinates></LineString> </Placemark></Document> </kml>");
}

namespace {

// A colour as KML writes it: aabbggrr.
QByteArray kmlColour(const analysis::RgbColour& c, int alpha) {
  return QByteArray::number((quint32(alpha) << 24) | (quint32(c.blue) << 16) | (quint32(c.green) << 8) | quint32(c.red),
                            16)
      .rightJustified(8, '0');
}

}  // namespace

KmlWriteResult writeColouredTrackDocument(QIODevice& device, const QString& logName, const logdata::LogStore& store,
                                          const logdata::ColumnTable& table, int column, RowRange range,
                                          const KmlSettings& s, const platform::ProgressCallback& progress) {
  const std::optional<analysis::TrackColouring> colouring =
      analysis::trackColouringOf(store, column, range.first, range.last);
  if (!colouring) return writeTrackDocument(device, logName, store, range, s, progress);
  TrackDocument doc(device, logName, range, s, progress);
  Sink& out = doc.out;
  // Band styles, and the one line's style for points without a value.
  for (int b = -1; b < analysis::kTrackColourBands; ++b) {
    const analysis::RgbColour colour = b < 0 ? analysis::RgbColour{255, 0, 0} : analysis::trackBandColour(b);
    out.line(" <Style id=\"" + (b < 0 ? QByteArray("noValue") : "band" + QByteArray::number(b)) +
             "\"><LineStyle><color>" + kmlColour(colour, 255) +
             "</color><width>4</width></LineStyle><PolyStyle><color>" + kmlColour(colour, 0) +
             "</color></PolyStyle></Style>");
  }
  const QByteArray channel = xmlText(table[column].name.trimmed());
  const QByteArray low = analysis::trackLegendNumber(colouring->low).toLatin1();
  const QByteArray high = analysis::trackLegendNumber(colouring->high).toLatin1();
  out.line("<Folder><name>" + channel + " " + low + " - " + high + "</name>");
  const logdata::ChannelSeries& values = *colouring->values;
  int runBand = -2;  // no run open
  std::optional<TrackPoint> last;
  const auto closeRun = [&] {
    if (runBand != -2) out.line("</coordinates></LineString></Placemark>");
  };
  const bool done = visitTrackPoints(store, range, s, doc.poll, doc.result, [&](int row, const TrackPoint& p) {
    const int band = row < values.size() ? colouring->bandOf(values.at(row)) : -1;
    if (band != runBand) {
      closeRun();
      const QByteArray style = band < 0 ? QByteArray("noValue") : "band" + QByteArray::number(band);
      out.line("<Placemark><styleUrl>#" + style + "</styleUrl><LineString>" + doc.extrude +
               "<tessellate>1</tessellate><altitudeMode>absolute</altitudeMode>");
      out.line("<coordinates> ");
      runBand = band;
      if (last) putTrackPoint(out, *last);
    }
    putTrackPoint(out, p);
    last = p;
  });
  if (!done) return doc.result;
  closeRun();
  return doc.finish("</Folder></Document> </kml>");
}

KmlWriteResult writeKml(QIODevice& out, const QString& logName, const logdata::LogStore& store,
                        const logdata::ColumnTable& table, RowRange range, const KmlSettings& settings,
                        const platform::ProgressCallback& progress) {
  if (kmlKind(settings) == KmlKind::Track) {
    const int column = analysis::trackColourColumn(table, settings.trackColour);
    if (column >= 0) return writeColouredTrackDocument(out, logName, store, table, column, range, settings, progress);
    return writeTrackDocument(out, logName, store, range, settings, progress);
  }
  return writePointsDocument(out, logName, store, table, range, settings, progress);
}

}  // namespace exporting
