#include "graph_axes.h"

#include "analysis/row_time.h"
#include "graph_renderer.h"
#include "logdata/log_store.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace views {

namespace {

// A stretch longer than this between two rows is a pause, not flight time.
constexpr double kGapSeconds = 10;
constexpr double kDay = 86400;
constexpr std::array<double, 22> kTimeSteps{0.1, 0.2, 0.5, 1,    2,    5,    10,    15,    30,    60,    120,
                                            300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400, 172800};

QString twoDigits(qint64 n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

int fieldDecimals(const QString& field) {
  const qsizetype dot = field.indexOf(QLatin1Char('.'));
  if (dot < 0) return 0;
  int n = 0;
  for (qsizetype k = dot + 1; k < field.size() && field[k].isDigit(); ++k) ++n;
  return n;
}

}  // namespace

double roundTimeStep(double secondsPerPixel, double pixelsPerTick) {
  const double wanted = secondsPerPixel * pixelsPerTick;
  for (double step : kTimeSteps)
    if (step >= wanted) return step;
  return std::ceil(wanted / kTimeSteps.back()) * kTimeSteps.back();
}

QString timeTickText(double seconds, double step, session::TimeAxis axis) {
  const bool tenths = step < 1;
  double shown = axis == session::TimeAxis::Clock ? std::fmod(seconds, kDay) : seconds;
  if (shown < 0) shown += axis == session::TimeAxis::Clock ? kDay : 0;
  const qint64 tenthsTotal = qint64(std::llround(std::abs(shown) * 10));
  const qint64 whole = tenthsTotal / 10;
  const qint64 h = whole / 3600;
  const qint64 m = whole / 60 % 60;
  const qint64 s = whole % 60;
  QString text;
  if (axis == session::TimeAxis::Clock) {
    text = twoDigits(h % 24) + QLatin1Char(':') + twoDigits(m);
    if (step < 60) text += QLatin1Char(':') + twoDigits(s);
  } else {
    text = h > 0 ? QString::number(h) + QLatin1Char(':') + twoDigits(m) + QLatin1Char(':') + twoDigits(s)
                 : QString::number(m) + QLatin1Char(':') + twoDigits(s);
    if (shown < 0) text.prepend(QLatin1Char('-'));
  }
  if (tenths) text += QLatin1Char('.') + QString::number(tenthsTotal % 10);
  return text;
}

QString clockDateText(double seconds) {
  const QDate date = QDate(1970, 1, 1).addDays(qint64(std::floor(seconds / kDay)));
  return twoDigits(date.day()) + QLatin1Char('/') + twoDigits(date.month()) + QLatin1Char('/') +
         twoDigits(date.year() % 100);
}

std::shared_ptr<const RowSeconds> rowSecondsOf(const analysis::RowTimes& times) {
  auto out = std::make_shared<RowSeconds>();
  out->seconds.resize(std::size_t(times.size()));
  for (int r = 0; r < times.size(); ++r) {
    out->seconds[std::size_t(r)] = times.seconds(r);
    if (!out->dated && times.hasDate(r)) out->dated = true;
  }
  return out;
}

std::vector<TimeTick> timeTicks(const RowSeconds& times, const GraphRange& range, double plotWidth,
                                session::TimeAxis axis, double minimumGap) {
  std::vector<TimeTick> ticks;
  const std::vector<double>& seconds = times.seconds;
  const int rows = int(seconds.size());
  if (axis == session::TimeAxis::None || rows == 0 || plotWidth < 2) return ticks;
  const int first = std::clamp(range.zoomed ? range.zoomStart : 0, 0, rows - 1);
  const int last = std::clamp(range.zoomed ? range.zoomEnd - 1 : range.rowCount - 1, 0, rows - 1);
  if (last < first) return ticks;
  const double* t = seconds.data();

  // Elapsed time counts from the log's first timed row, whatever the zoom.
  double origin = 0;
  if (axis == session::TimeAxis::Elapsed) {
    int r = 0;
    while (r < rows && std::isnan(t[r])) ++r;
    if (r == rows) return ticks;
    origin = t[r];
  }

  // The flight time the range covers, pauses left out, sets the step (NaN compares false). A long
  // range is sampled: the step is only picked from a table, and a pause still shows as a jump.
  constexpr int kFlownSamples = 20000;
  const int stride = std::max((last - first) / kFlownSamples, 1);
  const double pause = kGapSeconds * stride;
  double flown = 0;
  double previous = t[first];
  for (int r = first + stride; r <= last; r += stride) {
    const double d = t[r] - previous;
    if (d > 0 && d <= pause) flown += d;
    if (t[r] == t[r]) previous = t[r];
  }
  if (!(flown > 0)) return ticks;
  const double step = roundTimeStep(flown / plotWidth, minimumGap * 1.5);

  const QRectF plot(0, 0, plotWidth, 1);
  double next = std::nan("");
  double lastX = -1e9;
  // The day the reader last saw: the range's first timed row's, then each tick's.
  const bool dates = axis == session::TimeAxis::Clock && times.dated;
  std::optional<qint64> shownDay;
  for (int r = first; dates && r <= last && !shownDay; ++r)
    if (!std::isnan(t[r])) shownDay = qint64(std::floor(t[r] / kDay));
  for (int r = first; r <= last; ++r) {
    const double shown = t[r] - origin;
    // Rows short of the next round time are most rows: passed over first (NaN too).
    if (shown + 1e-9 < next) continue;
    if (std::isnan(shown)) continue;
    // The clock went back (a new date earlier than the last): count afresh from here.
    if (std::isnan(next) || shown < next - step) next = std::ceil(shown / step - 1e-9) * step;
    if (shown + 1e-9 < next) continue;
    const double tick = std::floor(shown / step + 1e-9) * step;
    const double x = graphXForRow(plot, range, r);
    // A row well past the round time (the first after a pause) gets no tick: it would misread.
    const bool onTime = shown - tick <= std::min(step * 0.5, 1.0) + 1e-9;
    if (onTime && x - lastX >= minimumGap) {
      const qint64 day = qint64(std::floor(tick / kDay + 1e-9));
      // No wider than a tick with seconds: the gap that keeps those apart keeps a date clear too.
      const bool newDay = dates && shownDay && day != *shownDay;
      ticks.push_back({r, tick + origin, newDay ? clockDateText(tick) : timeTickText(tick, step, axis)});
      if (dates) shownDay = day;
      lastX = x;
    }
    next = tick + step;
  }
  return ticks;
}

QString valueText(double value, int decimals) {
  const int d = std::clamp(decimals, 0, 15);
  const double scale = std::pow(10.0, d);
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;  // no "-0.00"
  return QString::number(rounded, 'f', d);
}

std::vector<ValueTick> valueTicks(double low, double high, int maximumTicks, int decimals) {
  std::vector<ValueTick> ticks;
  if (!(high > low) || maximumTicks < 1 || !std::isfinite(low) || !std::isfinite(high)) return ticks;
  const double finest = std::pow(10.0, -std::clamp(decimals, 0, 15));
  const double rough = (high - low) / maximumTicks;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power * 10;
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (power * m >= rough) {
      step = power * m;
      break;
    }
  step = std::max(step, finest);
  for (double k = std::ceil(low / step - 1e-9); k * step <= high + step * 1e-9; k += 1) {
    const double v = k * step;
    ticks.push_back({v, valueText(v, decimals)});
    if (ticks.size() > std::size_t(maximumTicks) * 3) break;
  }
  return ticks;
}

int channelDecimals(const logdata::LogStore& store, int column) {
  const int rows = store.rowCount();
  if (rows == 0) return 0;
  // A few hundred rows spread over the log find the decimals without reading a big log whole.
  constexpr int kSamples = 400;
  const int stride = std::max(rows / kSamples, 1);
  int decimals = 0;
  for (int r = 0; r < rows; r += stride) decimals = std::max(decimals, fieldDecimals(store.fullField(column, r)));
  return std::min(decimals, 6);
}

}  // namespace views
