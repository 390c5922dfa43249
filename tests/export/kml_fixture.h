// Small logs for the KML tests: rows of chosen positions, speeds and heights in the recorder's format.
#pragma once

#include "logdata/column_table.h"
#include "logdata/log_loader.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace kmltest {

// "ddd" + degree sign + "mm.mmmm" + hemisphere, as the recorder writes a position.
inline QByteArray coordinateField(double degrees, bool longitude) {
  const double a = std::fabs(degrees);
  int d = static_cast<int>(a);
  double minutes = (a - d) * 60.0;
  if (minutes >= 59.99995) {
    ++d;
    minutes = 0;
  }
  const char hemisphere = longitude ? (degrees < 0 ? 'W' : 'E') : (degrees < 0 ? 'S' : 'N');
  // QByteArray::number writes "." whatever the locale, as the recorder does.
  return QByteArray::number(d).rightJustified(longitude ? 3 : 2, '0') + '\xBA' +
         QByteArray::number(minutes, 'f', 4).rightJustified(7, '0') + hemisphere;
}

struct Row {
  double lon = 1.5;
  double lat = 41.5;
  double gpsSpeed = 0;
  double airspeed = 0;
  double gpsHeight = 300;
  QByteArray baroAlt = "12.5";
  QByteArray rpm = "45000";
};

// Columns: Date, Time, RPM, BaroAlt, Airspeed, Longitude, Latitude, GPS Speed, GPS Height (some left out).
struct LogShape {
  bool gpsSpeed = true;
  bool airspeed = true;
  bool gpsHeight = true;
  bool baroAlt = true;
};

inline QByteArray logText(const std::vector<Row>& rows, const LogShape& shape = {}) {
  QByteArray text = "Date,Time,RPM";
  if (shape.baroAlt) text += ",BaroAlt";
  if (shape.airspeed) text += ",Airspeed";
  text += ",Longitude,Latitude";
  if (shape.gpsSpeed) text += ",GPS Speed";
  if (shape.gpsHeight) text += ",GPS Height";
  text += "\r\n";
  int second = 0;
  for (const Row& r : rows) {
    text += "01/06/21,10:" + QByteArray::number((second / 60) % 60).rightJustified(2, '0') + ':' +
            QByteArray::number(second % 60).rightJustified(2, '0');
    ++second;
    text += "," + r.rpm;
    if (shape.baroAlt) text += "," + r.baroAlt;
    if (shape.airspeed) text += "," + QByteArray::number(r.airspeed);
    text += "," + (r.lon == 0 ? QByteArray("000\xBA"
                                           "00.0000E")
                              : coordinateField(r.lon, true));
    text += "," + (r.lat == 0 ? QByteArray("00\xBA"
                                           "00.0000N")
                              : coordinateField(r.lat, false));
    if (shape.gpsSpeed) text += "," + QByteArray::number(r.gpsSpeed);
    if (shape.gpsHeight) text += "," + QByteArray::number(r.gpsHeight);
    text += "\r\n";
  }
  return text;
}

// A loaded log: its table and its rows.
struct Loaded {
  logdata::ColumnTable table;
  logdata::LoadResult result;
};

inline Loaded load(const QByteArray& bytes) {
  Loaded l;
  l.result = logdata::loadLogBytes(bytes, l.table, QStringLiteral("test.txt"));
  EXPECT_TRUE(l.result.ok) << l.result.errorText.toStdString();
  return l;
}

// n rows along a line, each a few metres further north.
inline std::vector<Row> straightRows(int n) {
  std::vector<Row> rows(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) rows[std::size_t(i)].lat = 41.5 + i * 0.001;
  return rows;
}

}  // namespace kmltest
