/*
 * Turns date and time text into seconds on one running clock. The RowTimes constructor feeds the
 * rows through RowClock::next in order from row 0, because the clock carries the date, the last
 * time and the added days from one row to the next. What comes back is kept in two vectors indexed
 * by row, with NaN marking a row without a time, and the accessors only read these. The parsers
 * refuse a field as a whole rather than return part of it.
 */
#include "row_time.h"

#include "logdata/column_table.h"
#include "logdata/log_store.h"

#include <QDate>
#include <array>
#include <cmath>
#include <limits>

namespace analysis {

namespace {

// The result still points into the caller's bytes, so the fraction cut from it lives only as long
// as the field does.
QByteArrayView trimmed(QByteArrayView v) {
  while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t')) v = v.sliced(1);
  while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t')) v.chop(1);
  return v;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of `min`..`max` digits at v[pos], advancing pos; -1 when there is none.
int digits(QByteArrayView v, qsizetype& pos, int min, int max) {
  // A run longer than max is not refused here: "123/" with max 2 gives 12, and the caller then
  // meets '3' where it wants '/'.
  int value = 0, n = 0;
  while (pos < v.size() && n < max && isDigit(v[pos])) {
    value = value * 10 + (v[pos] - '0');
    ++pos;
    ++n;
  }
  return n >= min ? value : -1;
}

bool expect(QByteArrayView v, qsizetype& pos, char c) {
  if (pos >= v.size() || v[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

std::optional<qint64> parseLogDate(QByteArrayView field) {
  const QByteArrayView v = trimmed(field);
  qsizetype pos = 0;
  const int day = digits(v, pos, 1, 2);
  if (day < 0 || !expect(v, pos, '/')) return std::nullopt;
  const int month = digits(v, pos, 1, 2);
  if (month < 0 || !expect(v, pos, '/')) return std::nullopt;
  // The digit count has to be kept beside the value: "24" and "0024" both read as 24, but only the
  // first means 2024.
  const qsizetype yearStart = pos;
  int year = digits(v, pos, 2, 4);
  const qsizetype yearDigits = pos - yearStart;
  if (year < 0 || pos != v.size() || yearDigits == 3) return std::nullopt;
  if (yearDigits == 2) year += 2000;
  // The day and month were checked for length only; QDate refuses 31/02, and 29/02 outside leap
  // years.
  const QDate date(year, month, day);
  if (!date.isValid()) return std::nullopt;
  return date.toJulianDay() - QDate(1970, 1, 1).toJulianDay();
}

std::optional<LogTimeParts> parseLogTimeParts(QByteArrayView field) {
  const QByteArrayView v = trimmed(field);
  qsizetype pos = 0;
  const int h = digits(v, pos, 1, 2);
  if (h < 0 || h > 23 || !expect(v, pos, ':')) return std::nullopt;
  const int m = digits(v, pos, 2, 2);
  if (m < 0 || m > 59 || !expect(v, pos, ':')) return std::nullopt;
  const int s = digits(v, pos, 2, 2);
  if (s < 0 || s > 59) return std::nullopt;
  LogTimeParts parts;
  parts.seconds = h * 3600 + m * 60 + s;
  if (pos < v.size()) {
    // A point needs at least one digit after it, so "12:00:00." is refused.
    if (!expect(v, pos, '.') || pos == v.size()) return std::nullopt;
    parts.fraction = v.sliced(pos);
    for (char c : parts.fraction)
      if (!isDigit(c)) return std::nullopt;
  }
  return parts;
}

std::optional<double> parseLogTime(QByteArrayView field) {
  const std::optional<LogTimeParts> parts = parseLogTimeParts(field);
  if (!parts) return std::nullopt;
  double fraction = 0;
  double scale = 0.1;
  for (char c : parts->fraction) {
    fraction += (c - '0') * scale;
    scale /= 10;
  }
  return double(parts->seconds) + fraction;
}

std::optional<RowTime> RowClock::next(QByteArrayView dateField, QByteArrayView timeField) {
  // The time is read before any member changes. A date on a row without a readable time is
  // therefore not taken either, and still counts as a change on the next good row.
  const std::optional<double> time = parseLogTime(timeField);
  if (!time) return std::nullopt;
  const std::optional<qint64> date = parseLogDate(dateField);
  // A new date already contains the midnight, so the added days go back to 0 or it would count
  // twice. With 01/01/70, 23:59:59 then 00:00:01 gives day 0 + 1, 86401 s; a following 02/01/70
  // 00:00:02 gives day 1 + 0, 86402 s.
  if (date && date != m_date) {
    m_date = date;
    m_daysAdded = 0;
  } else if (m_lastTime && *time < *m_lastTime) {
    ++m_daysAdded;
  }
  m_lastTime = time;
  const qint64 day = m_date.value_or(0) + m_daysAdded;
  return RowTime{static_cast<double>(day) * 86400.0 + *time, m_date.has_value()};
}

QString formatRowTime(const RowTime& time) {
  const double whole = std::floor(time.seconds);
  // Floor, not a plain cast, keeps times before 1970 right: -1 s is day -1 with 86399 s left,
  // 23:59:59.
  const qint64 day = static_cast<qint64>(std::floor(whole / 86400.0));
  const qint64 ofDay = static_cast<qint64>(whole) - day * 86400;
  const QString clock = QStringLiteral("%1:%2:%3")
                            .arg(ofDay / 3600, 2, 10, QLatin1Char('0'))
                            .arg(ofDay / 60 % 60, 2, 10, QLatin1Char('0'))
                            .arg(ofDay % 60, 2, 10, QLatin1Char('0'));
  if (!time.hasDate) return clock;
  const QDate date = QDate(1970, 1, 1).addDays(day);
  return QStringLiteral("%1-%2-%3 ")
             .arg(date.year(), 4, 10, QLatin1Char('0'))
             .arg(date.month(), 2, 10, QLatin1Char('0'))
             .arg(date.day(), 2, 10, QLatin1Char('0')) +
         clock;
}

RowTimes::RowTimes(const logdata::LogStore& store, int dateColumn, int timeColumn) {
  const int rows = store.rowCount();
  // Rows start as NaN, so the early return below and skipped rows need no marking of their own.
  m_seconds.assign(static_cast<std::size_t>(rows), std::numeric_limits<double>::quiet_NaN());
  m_hasDate.assign(static_cast<std::size_t>(rows), false);
  const int fields = store.layout().columnCount;
  if (timeColumn < 0 || timeColumn >= fields) return;
  const bool withDate = dateColumn >= 0 && dateColumn < fields;
  RowClock clock;
  std::array<QByteArrayView, logdata::kMaxColumns> f{};
  for (int r = 0; r < rows; ++r) {
    store.rowFields(r, f);
    const std::optional<RowTime> t = clock.next(withDate ? f[dateColumn] : QByteArrayView(), f[timeColumn]);
    if (!t) continue;
    m_seconds[static_cast<std::size_t>(r)] = t->seconds;
    m_hasDate[static_cast<std::size_t>(r)] = t->hasDate;
  }
}

bool RowTimes::has(int row) const { return row >= 0 && row < size() && !std::isnan(m_seconds[std::size_t(row)]); }

double RowTimes::seconds(int row) const {
  return row >= 0 && row < size() ? m_seconds[std::size_t(row)] : std::numeric_limits<double>::quiet_NaN();
}

bool RowTimes::hasDate(int row) const { return has(row) && m_hasDate[std::size_t(row)]; }

std::optional<RowTime> RowTimes::at(int row) const {
  if (!has(row)) return std::nullopt;
  return RowTime{m_seconds[std::size_t(row)], m_hasDate[std::size_t(row)]};
}

// The first match wins when a name occurs twice; the RowTimes constructor takes -1 as a missing
// column.
int columnNamed(const logdata::ColumnTable& table, const QString& name) {
  for (int c = 0; c < table.presentCount(); ++c)
    if (table[c].name == name) return c;
  return -1;
}

RowTimes rowTimesOf(const logdata::LogStore& store, const logdata::ColumnTable& table) {
  return RowTimes(store, columnNamed(table, QStringLiteral("Date")), columnNamed(table, QStringLiteral("Time")));
}

}  // namespace analysis
