// Small logs in the recorder's format and image probes for the graph and map drawing tests.
#pragma once

#include "logdata/log_loader.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace render_fixtures {

// "DDºMM.MMMMH" as the recorder writes it; 0 degrees gives a field that reads as "no fix".
inline QByteArray coordinateText(double degrees, bool longitude) {
  const char hemisphere = longitude ? (degrees < 0 ? 'W' : 'E') : (degrees < 0 ? 'S' : 'N');
  const double magnitude = std::abs(degrees);
  const int whole = int(magnitude);
  const double minutes = (magnitude - whole) * 60.0;
  QByteArray text = QByteArray::number(whole).rightJustified(longitude ? 3 : 2, '0');
  text += char(0xBA);
  text += QByteArray::number(minutes, 'f', 4).rightJustified(7, '0');
  text += hemisphere;
  return text;
}

struct Fix {
  double lon = 0;
  double lat = 0;
};

// A log with an RPM channel and a GPS track, one row per fix (0 for a missing coordinate).
inline QByteArray trackLog(const std::vector<Fix>& fixes) {
  QByteArray log = "Date,Time,RPM,Longitude,Latitude\r\n";
  for (std::size_t i = 0; i < fixes.size(); ++i) {
    log += "01/02/24,10:00:00," + QByteArray::number(int(1000 + i)) + ",";
    log += (fixes[i].lon == 0 ? QByteArray() : coordinateText(fixes[i].lon, true)) + ",";
    log += (fixes[i].lat == 0 ? QByteArray() : coordinateText(fixes[i].lat, false)) + "\r\n";
  }
  return log;
}

// Loads log bytes through the program's loader under the stored colours and filters, as the
// session reads a log; fails the test when the loader refuses them.
inline logdata::LogStore loadStore(const QByteArray& bytes, logdata::ColumnTable& table) {
  logdata::LoadOptions options;
  options.columns = core::storedColumnSettings(logdata::kMaxColumns);
  logdata::LoadResult result = logdata::loadLogBytes(bytes, table, QStringLiteral("fixture.txt"), options);
  EXPECT_TRUE(result.ok) << result.errorText.toStdString();
  return result.store;
}

// Topmost and bottommost pixel rows of a column that have exactly this colour.
inline std::optional<std::pair<int, int>> verticalSpan(const QImage& image, int x, const QColor& colour) {
  std::optional<std::pair<int, int>> span;
  const QRgb wanted = colour.rgb();
  for (int y = 0; y < image.height(); ++y) {
    if (image.pixel(x, y) != wanted) continue;
    if (!span) span = std::pair{y, y};
    span->second = y;
  }
  return span;
}

inline int countPixels(const QImage& image, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour.rgb();
  return count;
}

}  // namespace render_fixtures
