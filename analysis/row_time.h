// The time of a row from its Date and Time fields, on one clock that runs on across midnight.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace logdata {
class LogStore;
class ColumnTable;
}  // namespace logdata

namespace analysis {

// Days since 1970-01-01 of a "DD/MM/YY" (year 20YY) or "DD/MM/YYYY" field (blanks around it
// allowed); nullopt for anything else, an impossible date included.
std::optional<qint64> parseLogDate(QByteArrayView field);
// Seconds of the day of a "HH:MM:SS" field with an optional ".fraction" (blanks around it
// allowed; hours 0..23, minutes and seconds 0..59); nullopt for anything else.
std::optional<double> parseLogTime(QByteArrayView field);
// The same field as written: whole seconds of the day and the digits after "." (empty without
// a fraction; a view into `field`).
struct LogTimeParts {
  int seconds = 0;
  QByteArrayView fraction;
};
std::optional<LogTimeParts> parseLogTimeParts(QByteArrayView field);

// A row's place on the log's clock.
struct RowTime {
  // Seconds on one running clock: (days of the date + days added) * 86400 + time of day.
  // Without any readable date so far the date counts as day 0.
  double seconds = 0;
  bool hasDate = false;  // a readable date was known at this row
};

// Feeds a log's rows in order. A row's date is its own readable Date, else the last one seen.
// When the time of day goes backwards while the date stays the same a day is added (a recorder
// that keeps its start date across midnight); a change of date starts counting afresh.
class RowClock {
 public:
  // nullopt when the Time field is unreadable (such a row leaves the clock as it was).
  std::optional<RowTime> next(QByteArrayView dateField, QByteArrayView timeField);

 private:
  std::optional<qint64> m_date;  // last readable date
  std::optional<double> m_lastTime;
  qint64 m_daysAdded = 0;
};

// "YYYY-MM-DD HH:MM:SS" of a row time, "HH:MM:SS" alone without a date (fraction dropped).
QString formatRowTime(const RowTime& time);

// Times of every row of a store, NaN where the row has no readable Time.
class RowTimes {
 public:
  RowTimes() = default;
  // dateColumn or timeColumn -1 when the log has no such column (no Time: every row NaN).
  RowTimes(const logdata::LogStore& store, int dateColumn, int timeColumn);
  int size() const { return static_cast<int>(m_seconds.size()); }
  bool has(int row) const;
  double seconds(int row) const;  // NaN without a readable Time
  bool hasDate(int row) const;
  std::optional<RowTime> at(int row) const;

 private:
  std::vector<double> m_seconds;
  std::vector<bool> m_hasDate;
};

// Column of the channel named `name` in the table (exact header name), -1 when absent.
int columnNamed(const logdata::ColumnTable& table, const QString& name);
// Times of every row of `store` from the table's "Date" and "Time" columns.
RowTimes rowTimesOf(const logdata::LogStore& store, const logdata::ColumnTable& table);

}  // namespace analysis
