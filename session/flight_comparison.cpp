/*
 * Holds a second log beside a first one and keeps the time offset, in seconds, that relates their
 * rows. Opening either log, changing the mode or picking a row reads both logs' row times and runs
 * align(), which sets the offset; nudge() shifts it from the clocks alone. Row lookups, ranges and
 * statistics go through the two clocks and that offset, so the clocks must be current before
 * align() runs.
 */
#include "flight_comparison.h"

#include "analysis/engine_runs.h"
#include "analysis/row_time.h"
#include "core/utilities.h"
#include "logdata/parallel_runs.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace session {

namespace {

analysis::RowTimes timesOf(const LogSession& log) { return analysis::rowTimesOf(log.store(), log.columns()); }

// Both logs' row times, each on a thread of its own (a million rows' times take a while to read),
// and the clocks made from them where asked for.
void timeBoth(const LogSession& first, const LogSession& second, analysis::RowTimes& firstTimes,
              analysis::RowTimes& secondTimes, analysis::FlightClock* firstClock, analysis::FlightClock* secondClock) {
  // Each task writes only its own log's times and clock, so the two share no output. A null clock
  // pointer leaves that clock as it was.
  logdata::runParallel(2, [&](int log) {
    analysis::RowTimes& times = log == 0 ? firstTimes : secondTimes;
    times = timesOf(log == 0 ? first : second);
    if (analysis::FlightClock* clock = log == 0 ? firstClock : secondClock) *clock = analysis::FlightClock(times);
  });
}

}  // namespace

// The second session exists from the start, not yet opened, so m_second needs no null test; as a
// child of this object it is deleted with it.
FlightComparison::FlightComparison(LogSession& first, QObject* parent)
    : QObject(parent), m_first(first), m_second(new LogSession(this)) {
  connect(&m_first, &LogSession::opened, this, &FlightComparison::onFirstOpened);
  connect(&m_first, &LogSession::closed, this, &FlightComparison::close);
  // The same rows read again (settings, filters, a note): the offset stays as the user left it.
  auto rowsReadAgain = [this] {
    if (!isOpen()) return;
    // Only the first log's rows were read again, so only its clock is rebuilt. Running align()
    // here could overwrite a nudged offset.
    m_firstClock = analysis::FlightClock(timesOf(m_first));
    emit alignmentChanged();
  };
  connect(&m_first, &LogSession::reloaded, this, rowsReadAgain);
  connect(&m_first, &LogSession::rowsReplaced, this, rowsReadAgain);
  connect(m_second, &LogSession::refused, this, &FlightComparison::refused);
}

FlightComparison::~FlightComparison() = default;

bool FlightComparison::isFirstLog(const QString& name) const {
  if (!m_first.isOpen()) return false;
  const QFileInfo a(m_first.path()), b(m_first.pathOf(name));
  // Canonical paths resolve links and relative parts, so two spellings of one file match. Names
  // decide only when either file is not on disk.
  if (a.exists() && b.exists()) return a.canonicalFilePath() == b.canonicalFilePath();
  return core::trimBlanks(name).compare(core::trimBlanks(m_first.name()), Qt::CaseInsensitive) == 0;
}

bool FlightComparison::open(const QString& name) {
  if (!m_first.isOpen() || core::trimBlanks(name).isEmpty() || isFirstLog(name)) return false;
  // Read apart first: a file that is refused leaves the open comparison as it was.
  auto candidate = std::make_unique<LogSession>();
  candidate->setReader(m_first.reader());
  connect(candidate.get(), &LogSession::refused, this, &FlightComparison::refused);
  if (!candidate->open(name)) return false;
  if (candidate->lastOutcome() != LoadOutcome::Read) {
    emit refused(name, QString());
    return false;
  }
  // The same signal is connected again below, once this session is m_second; keeping both
  // connections would report each refusal twice.
  disconnect(candidate.get(), nullptr, this, nullptr);
  const bool wasOpen = isOpen();
  // Must come before the delete, because close() still works on the old session.
  if (wasOpen) close();
  delete m_second;
  m_second = candidate.release();
  m_second->setParent(this);
  m_secondTimes.reset();
  connect(m_second, &LogSession::refused, this, &FlightComparison::refused);
  analysis::RowTimes firstTimes, secondTimes;
  timeBoth(m_first, *m_second, firstTimes, secondTimes, &m_firstClock, &m_secondClock);
  m_pickedRow = -1;
  align(firstTimes, secondTimes);
  emit opened(m_second->name());
  emit alignmentChanged();
  return true;
}

void FlightComparison::close() {
  if (!isOpen()) return;
  m_second->close();
  m_secondTimes.reset();
  m_secondClock = analysis::FlightClock();
  m_firstClock = analysis::FlightClock();
  m_hasOffset = false;
  m_offset = 0;
  m_pickedRow = -1;
  emit closed();
}

void FlightComparison::onFirstOpened(const QString& name) {
  if (!isOpen()) return;
  // The second log opened as the first: nothing is left to compare it with.
  if (isFirstLog(m_second->name()) || core::trimBlanks(name).isEmpty()) {
    close();
    return;
  }
  analysis::RowTimes firstTimes, secondTimes;
  timeBoth(m_first, *m_second, firstTimes, secondTimes, &m_firstClock, nullptr);
  // The pick was made against the former first log, and align() would otherwise go on using it.
  m_pickedRow = -1;
  align(firstTimes, secondTimes);
  emit alignmentChanged();
}

// NaN or infinity means no offset: m_hasOffset turns false and m_offset becomes 0. Nothing is
// emitted here, so callers signal the change themselves.
void FlightComparison::setOffset(double seconds) {
  m_offset = seconds;
  m_hasOffset = std::isfinite(seconds);
  if (!m_hasOffset) m_offset = 0;
}

void FlightComparison::alignAgain() {
  analysis::RowTimes firstTimes, secondTimes;
  timeBoth(m_first, *m_second, firstTimes, secondTimes, nullptr, nullptr);
  align(firstTimes, secondTimes);
}

void FlightComparison::align(const analysis::RowTimes& firstTimes, const analysis::RowTimes& secondTimes) {
  const double rpm = analysis::LogbookParams::fromSettings().rpmThreshold;
  const analysis::FlightView first{m_first.store(), m_first.columns(), firstTimes, m_firstClock};
  const analysis::FlightView second{m_second->store(), m_second->columns(), secondTimes, m_secondClock};
  const int firstPicked = m_first.currentRow();
  // Without a pick, the row that the present offset puts beside the current row stands in, or -1
  // while there is no offset. If the first log is at row 500 and the offset puts row 480 beside
  // it, the pair is 500 and 480.
  const int secondPicked = m_pickedRow >= 0 ? m_pickedRow : alignedRow(firstPicked);
  std::optional<double> offset = analysis::alignmentOffset(m_alignBy, first, second, firstPicked, secondPicked, rpm);
  // A current row without a time keeps the offset there is; a log without an engine start goes
  // by the first rows.
  if (!offset && (m_alignBy != analysis::AlignBy::PickedRows || !m_hasOffset))
    offset = analysis::alignmentOffset(analysis::AlignBy::FirstRow, first, second, -1, -1, rpm);
  if (offset)
    setOffset(*offset);
  else if (!m_hasOffset)
    setOffset(NAN);
}

void FlightComparison::setAlignBy(analysis::AlignBy mode) {
  m_alignBy = mode;
  if (!isOpen()) return;
  alignAgain();
  emit alignmentChanged();
}

// With 100 rows, 0 to 99 are accepted and anything else is ignored. m_pickedRow has to be set
// before setAlignBy(), which realigns at once and emits the signal.
void FlightComparison::pickRow(int secondRow) {
  if (!isOpen() || secondRow < 0 || secondRow >= m_second->rowCount()) return;
  m_pickedRow = secondRow;
  setAlignBy(analysis::AlignBy::PickedRows);
}

void FlightComparison::nudge(int rows) {
  if (!isOpen() || !m_hasOffset || rows == 0) return;
  const double moved = analysis::nudgedOffset(m_firstClock, m_first.currentRow(), m_secondClock, m_offset, rows);
  if (moved == m_offset) return;
  setOffset(moved);
  // The row now beside the first's current row is the one a later "current rows" keeps.
  if (m_alignBy == analysis::AlignBy::PickedRows) m_pickedRow = alignedRow(m_first.currentRow());
  emit alignmentChanged();
}

int FlightComparison::alignedRow(int firstRow) const {
  if (!isOpen() || !m_hasOffset) return -1;
  return analysis::alignedRow(m_firstClock, firstRow, m_secondClock, m_offset);
}

std::optional<analysis::AlignedRanges> FlightComparison::alignedRanges(RowSpan firstRows) const {
  if (!isOpen() || !m_hasOffset) return std::nullopt;
  return analysis::alignedRanges(m_firstClock, firstRows.first, firstRows.last, m_secondClock, m_offset);
}

std::optional<analysis::ComparisonStats> FlightComparison::statsOver(RowSpan firstRows,
                                                                     const analysis::RowTimes& firstTimes) const {
  const std::optional<analysis::AlignedRanges> ranges = alignedRanges(firstRows);
  if (!ranges) return std::nullopt;
  // Read on first use and kept until open() or close() resets it, so further calls with other row
  // ranges do not read these times again. The caller's firstTimes must belong to the first log's
  // present rows, because they are paired with its store below.
  if (!m_secondTimes) m_secondTimes = timesOf(*m_second);
  return analysis::compareFlights({m_first.store(), m_first.columns(), firstTimes, m_firstClock},
                                  {m_second->store(), m_second->columns(), *m_secondTimes, m_secondClock}, *ranges);
}

}  // namespace session
