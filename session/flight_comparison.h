// A second log beside the open one, lined up with it in time: its session, the alignment and the row it shows.
#pragma once

#include "analysis/flight_comparison.h"
#include "analysis/row_time.h"
#include "session/log_session.h"
#include "session/row_span.h"

#include <QObject>
#include <QString>

namespace session {

// The second log follows the first: closing the first ends the comparison, and so does opening
// the second log as the first; opening another first log lines the second up with it again by
// the chosen mode; reading the first again (settings, a note) keeps the offset, nudges included.
class FlightComparison : public QObject {
  Q_OBJECT
 public:
  explicit FlightComparison(LogSession& first, QObject* parent = nullptr);
  ~FlightComparison() override;

  LogSession& first() const { return m_first; }
  // The second log: its own rows and column table, read as the first one is.
  LogSession& second() const { return *m_second; }
  bool isOpen() const { return m_second->isOpen(); }
  QString name() const { return m_second->name(); }

  // Opens the log `name` beside the first and lines it up by the mode; false, and nothing
  // changes, when no first log is open, when `name` is the first log, or when its file cannot be
  // read (told through `refused`).
  bool open(const QString& name);
  void close();
  // `name` is the open first log (log names are file names: compared as the file system does).
  bool isFirstLog(const QString& name) const;

  analysis::AlignBy alignBy() const { return m_alignBy; }
  // Lines the flights up again by this mode; PickedRows puts the picked row of the second beside
  // the current row of the first. A mode whose rows one log lacks (no RPM, no engine start at the
  // logbook's threshold) lines them up by their first rows instead.
  void setAlignBy(analysis::AlignBy mode);
  // The row of the second picked to line up with the first's current row (a click on its track);
  // -1 before any: the row the second's marker stands at.
  int pickedRow() const { return m_pickedRow; }
  // Picks that row and lines the flights up by picked rows.
  void pickRow(int secondRow);
  // Moves the offset by `rows` rows of the second log at the first's current row.
  void nudge(int rows);

  // Seconds added to a time of the first log to reach the time of the second that lines up with
  // it; false from hasOffset() while nothing lines up (a log without readable times).
  double offsetSeconds() const { return m_offset; }
  bool hasOffset() const { return m_hasOffset; }
  const analysis::FlightClock& firstClock() const { return m_firstClock; }
  const analysis::FlightClock& secondClock() const { return m_secondClock; }
  // The row of the second lined up with row `firstRow` of the first; -1 when none is.
  int alignedRow(int firstRow) const;
  // The second's rows lined up with the first's rows first..last (ends included); none when
  // nothing lines up.
  std::optional<analysis::AlignedRanges> alignedRanges(RowSpan firstRows) const;
  // Both logs' statistics over the first's rows first..last and the second's lined up with them,
  // and their difference; none when nothing lines up. `firstTimes` are the first log's row times,
  // which its statistics keep at hand; the second's are read at the first call and kept while it
  // stays open.
  std::optional<analysis::ComparisonStats> statsOver(RowSpan firstRows, const analysis::RowTimes& firstTimes) const;

 signals:
  void opened(const QString& name);
  void refused(const QString& name, const QString& text);
  void closed();
  // The offset (or the rows behind it) changed: every view of the second log lines up again.
  void alignmentChanged();

 private:
  // Row times are made when needed and let go (9 bytes a row each); the clocks are kept.
  void onFirstOpened(const QString& name);
  void align(const analysis::RowTimes& firstTimes, const analysis::RowTimes& secondTimes);
  void alignAgain();
  void setOffset(double seconds);

  LogSession& m_first;
  LogSession* m_second = nullptr;
  analysis::AlignBy m_alignBy = analysis::AlignBy::FirstRow;
  analysis::FlightClock m_firstClock;
  analysis::FlightClock m_secondClock;
  double m_offset = 0;
  bool m_hasOffset = false;
  int m_pickedRow = -1;
  mutable std::optional<analysis::RowTimes> m_secondTimes;  // only once statistics are asked for
};

}  // namespace session
