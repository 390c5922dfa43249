/*
 * Finds engine runs in a log's raw bytes in one pass over the lines, without building a table.
 * engineRunsOfBytes locates the header and its columns, then splits each line, times it with the
 * RowClock and hands it to a RunBuilder, which opens, extends and closes runs. The builder
 * compares each running row with the last one, so rows must come in file order, and take must come
 * last because it closes the run still open. A result with an error holds no runs.
 */
#include "engine_runs.h"

#include "core/setting_names.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "logdata/field_scan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace analysis {

namespace {

using logdata::scan::Span;

// The cancel flag is looked at on row 0 and then once in 65536 rows, which keeps the atomic read
// out of the other rows.
constexpr int kCancelPollRows = 1 << 16;

// The values index kChannelNames and Header::column, so the names must keep this order and
// kChannels must stay last as the count.
enum Channel { kDate, kTime, kRpm, kEgt, kFuel, kEcuBat, kChannels };
constexpr const char* kChannelNames[kChannels] = {"Date", "Time", "RPM", "EGT", "Fuel", "EcuBat"};

struct Header {
  bool found = false;
  const char* dataStart = nullptr;
  // -1 marks an absent column. A channel added to the enum needs its own -1 here: a missing
  // initialiser becomes 0, which would mean the first column.
  int column[kChannels] = {-1, -1, -1, -1, -1, -1};
};

// The header line as the loader finds it, and the columns of the channels the logbook reads.
Header findHeader(const char* data, const char* end, bool lfOnly) {
  Header header;
  const logdata::scan::Header line = logdata::scan::findHeader(data, end - data, lfOnly);
  if (!line.found) return header;
  header.found = true;
  header.dataStart = data + line.dataStart;
  QString text = QString::fromLatin1(line.text.b, static_cast<qsizetype>(line.text.size()));
  const core::FieldArray fields = core::splitFields(text);
  // As the column table: the columns end at the first empty name.
  for (int c = 0; c < logdata::kMaxColumns; ++c) {
    const QString name = core::trimBlanks(fields[c]);
    if (name.isEmpty()) break;
    // The first column of a name wins; a later one with the same name is ignored.
    for (int k = 0; k < kChannels; ++k)
      if (header.column[k] < 0 && name == QLatin1StringView(kChannelNames[k])) header.column[k] = c;
  }
  return header;
}

// A field beyond the double range ("1e309") reads as infinity: no sensor gives that, so it is no
// reading, as a blank field is.
std::optional<double> valueOf(Span field) {
  if (field.empty()) return std::nullopt;
  const double v = logdata::scan::number(field);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// Peaks of a stretch of rows.
struct Peaks {
  std::optional<double> maxRpm, maxEgt, minEcuBat;
  void add(const std::optional<double>& rpm, const std::optional<double>& egt, const std::optional<double>& bat) {
    raisePeak(maxRpm, rpm);
    raisePeak(maxEgt, egt);
    lowerPeak(minEcuBat, bat);
  }
  void add(const Peaks& o) { add(o.maxRpm, o.maxEgt, o.minEcuBat); }
};

// Feeds rows in file order and collects the counted runs.
class RunBuilder {
 public:
  explicit RunBuilder(const LogbookParams& params) : m_params(params) {}

  void row(int r, const RowTime& t, bool running, const std::optional<double>& rpm, const std::optional<double>& egt,
           const std::optional<double>& fuel, const std::optional<double>& bat) {
    if (!running) {
      // Counts for the run only when a later running row joins it.
      if (m_open) m_pending.add(rpm, egt, bat);
      return;
    }
    // The gap is measured between running rows, whatever lies between them. With a gap of 5,
    // running rows at 100 s and 105 s are one run, and at 100 s and 106 s two. The absolute value
    // makes a clock that jumps back by more than the gap end the run as well.
    if (m_open && std::abs(t.seconds - m_lastSeconds) <= m_params.gapSeconds) {
      m_peaks.add(m_pending);
    } else {
      // Must come before m_run and the peaks are overwritten, as it stores the previous run from
      // them.
      finish();
      m_open = true;
      m_run = EngineRun{};
      m_run.firstRow = r;
      m_run.start = t;
      m_firstFuel = fuel.value_or(NAN);
      m_peaks = Peaks{};
    }
    // Cleared on both paths: the waiting rows have either joined the run or trail behind the
    // previous one and belong to none.
    m_pending = Peaks{};
    m_peaks.add(rpm, egt, bat);
    m_run.lastRow = r;
    m_lastSeconds = t.seconds;
    m_lastFuel = fuel.value_or(NAN);
  }

  std::vector<EngineRun> take() {
    finish();
    return std::move(m_runs);
  }

 private:
  void finish() {
    if (!m_open) return;
    // Cleared before the length test, so a run that is too short is dropped for good and a second
    // call does nothing.
    m_open = false;
    m_run.durationSeconds = m_lastSeconds - m_run.start.seconds;
    // A run of a single row lasts 0 seconds and is dropped by any positive minimum. The negated
    // form also drops a duration that is NaN.
    if (!(m_run.durationSeconds >= m_params.minSeconds)) return;
    m_run.maxRpm = m_peaks.maxRpm;
    m_run.maxEgt = m_peaks.maxEgt;
    m_run.minEcuBat = m_peaks.minEcuBat;
    // NaN at either end carries through the subtraction, so a missing reading leaves fuelUsed
    // empty. A fuel reading that rises during the run gives a negative figure.
    const double fuelUsed = m_firstFuel - m_lastFuel;
    if (std::isfinite(fuelUsed)) m_run.fuelUsed = fuelUsed;
    m_runs.push_back(m_run);
  }

  LogbookParams m_params;
  std::vector<EngineRun> m_runs;
  bool m_open = false;
  EngineRun m_run;
  Peaks m_peaks, m_pending;
  double m_lastSeconds = 0;
  double m_firstFuel = NAN, m_lastFuel = NAN;  // NaN: the row had no fuel reading
};

}  // namespace

LogbookParams LogbookParams::fromSettings() {
  LogbookParams p;
  p.rpmThreshold = core::readSettingNumber(core::setting::LogbookRpm);
  p.gapSeconds = core::readSettingNumber(core::setting::LogbookGap);
  p.minSeconds = core::readSettingNumber(core::setting::LogbookMin);
  return p;
}

LogRuns engineRunsOfBytes(const QByteArray& bytes, const LogbookParams& params, const std::atomic<bool>* cancel) {
  LogRuns result;
  const char* data = bytes.constData();
  const char* end = data + bytes.size();
  // The header search and the row loop get the same flag, so both divide the bytes into lines by
  // the same rule.
  const bool lfOnly = std::memchr(data, '\r', static_cast<std::size_t>(bytes.size())) == nullptr;
  const Header header = findHeader(data, end, lfOnly);
  if (!header.found) {
    result.error = logdata::LoadError::NoHeader;
    return result;
  }
  const int rpmColumn = header.column[kRpm];
  const int timeColumn = header.column[kTime];
  // Without RPM no row runs the engine; without Time no row has a time.
  if (rpmColumn < 0 || timeColumn < 0) return result;
  // Splitting stops after the rightmost column in use: if that is column 7, fieldCount is 8.
  int fieldCount = 0;
  for (int c : header.column) fieldCount = std::max(fieldCount, c + 1);

  // An absent channel reads as a blank field, which valueOf turns into no value. It is static so
  // that the returned reference outlives the lambda call.
  static const Span kNone{};
  auto field = [&](const Span* fields, Channel k) -> const Span& {
    return header.column[k] >= 0 ? fields[header.column[k]] : kNone;
  };

  RunBuilder builder(params);
  RowClock clock;
  Span fields[logdata::kMaxColumns];
  const char* p = header.dataStart;
  // r counts lines without a readable time too, so the row numbers in a run match the log's data
  // rows.
  for (int r = 0; p < end; ++r) {
    if (cancel && r % kCancelPollRows == 0 && cancel->load(std::memory_order_relaxed)) {
      result.error = logdata::LoadError::Cancelled;
      return result;
    }
    const char* next = nullptr;
    bool ended = false;
    const Span line = logdata::scan::lineAt(p, end, lfOnly, next, ended);
    // Moved on before the line is read, so the `continue` for an untimed row cannot repeat the
    // same line.
    p = next;
    bool hadNul = false;
    logdata::scan::splitRawLine(line, end, fields, fieldCount, hadNul);
    const Span& date = field(fields, kDate);
    const Span& time = field(fields, kTime);
    const std::optional<RowTime> t = clock.next(QByteArrayView(date.b, static_cast<qsizetype>(date.size())),
                                                QByteArrayView(time.b, static_cast<qsizetype>(time.size())));
    // An untimed row never reaches the builder: it neither ends a run nor adds to its peaks.
    if (!t) continue;
    const std::optional<double> rpm = valueOf(fields[rpmColumn]);
    const bool running = rpm && *rpm >= params.rpmThreshold;
    builder.row(r, *t, running, rpm, valueOf(field(fields, kEgt)), valueOf(field(fields, kFuel)),
                valueOf(field(fields, kEcuBat)));
  }
  result.runs = builder.take();
  return result;
}

LogRuns engineRunsOfFile(const QString& path, const LogbookParams& params, const std::atomic<bool>* cancel) {
  logdata::LogBytes read = logdata::readLogBytes(path);
  if (read.error != logdata::LoadError::None) {
    LogRuns result;
    result.error = read.error;
    result.reason = read.reason;
    return result;
  }
  return engineRunsOfBytes(read.bytes, params, cancel);
}

}  // namespace analysis
