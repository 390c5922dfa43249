/*
 * Writes range statistics as JSON text by appending to a byte array, which fixes the order of the
 * keys. The overload taking a store computes the statistics first and hands them to the other one;
 * names and floating-point figures pass through the two helpers, so escaping and null are settled
 * there.
 */
#include "stats_json.h"

#include "range_stats.h"
#include "row_time.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <charconv>
#include <cmath>

namespace analysis {

QByteArray jsonString(const QString& text) {
  // QJsonValue escapes quotes, backslashes and control characters the way JSON wants.
  QByteArray quoted = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  // The text went in as the one element of an array, so ["a"] comes out and dropping the first and
  // last byte leaves "a" with its quotes.
  return quoted.mid(1, quoted.size() - 2);
}

QByteArray jsonNumber(double value) {
  if (!std::isfinite(value)) return QByteArrayLiteral("null");
  if (value == 0.0) return QByteArrayLiteral("0");  // also -0
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  // std::to_chars writes no terminating zero, so the length comes from res.ptr; the shortest form
  // of a double needs at most 24 characters.
  return QByteArray(buf, static_cast<qsizetype>(res.ptr - buf));
}

QByteArray statsJson(const RangeStats& stats, const QString& logName) {
  QByteArray out;
  out += "{\"log\": " + jsonString(logName);
  out += ", \"first_row\": " + QByteArray::number(stats.firstRow);
  out += ", \"last_row\": " + QByteArray::number(stats.lastRow);
  out += ", \"rows\": " + QByteArray::number(stats.rows);
  out += ", \"duration_s\": " + (stats.durationSeconds ? jsonNumber(*stats.durationSeconds) : QByteArray("null"));
  out += ", \"distance_m\": " + jsonNumber(stats.distanceMetres);
  out += ", \"channels\": [";
  bool firstChannel = true;
  for (const ChannelStats& c : stats.channels) {
    if (!firstChannel) out += ", ";
    firstChannel = false;
    out += "{\"name\": " + jsonString(c.name) + ", \"count\": " + QByteArray::number(c.count);
    // Without values the figures still hold their initial 0, which would read as a measured zero.
    if (c.count > 0) {
      out += ", \"min\": " + jsonNumber(c.minimum);
      out += ", \"max\": " + jsonNumber(c.maximum);
      out += ", \"mean\": " + jsonNumber(c.mean);
      out += ", \"first\": " + jsonNumber(c.first);
      out += ", \"last\": " + jsonNumber(c.last);
    }
    out += '}';
  }
  out += "]}\n";
  return out;
}

QByteArray statsJson(const logdata::LogStore& store, const logdata::ColumnTable& table, const QString& logName,
                     int firstRow, int lastRow) {
  // rangeStats clamps the rows, so first_row may differ from the argument: -5 is written as 0.
  return statsJson(rangeStats(store, table, firstRow, lastRow, rowTimesOf(store, table)), logName);
}

}  // namespace analysis
