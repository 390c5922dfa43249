/*
 * Formats statistics as text for people to read. Decimals follow the data: valueDecimals counts
 * those of a value's shortest text, channelDecimals takes the most a channel needs, and the mean
 * and difference texts are given such a count. Fixed-point output goes through one helper, which
 * also handles values too large for it.
 */
#include "stats_text.h"

#include "core/utilities.h"
#include "range_stats.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

// Fixed decimals; a value that rounds to zero loses its sign ("-0.00" reads "0.00").
QString fixed(double value, int decimals) {
  // From 1e15 on a double has no digits to spare for decimals, so the shortest form is used.
  if (!std::isfinite(value) || std::abs(value) >= 1e15) return core::shortestDecimal(value);
  QString text = QString::number(value, 'f', std::clamp(decimals, 0, 15));
  if (text.startsWith(QLatin1Char('-')) && text.toDouble() == 0) text.remove(0, 1);
  return text;
}

QString trimmedZeros(QString text) {
  // Without this check "100" would lose its zeros; with a point, "2.000" becomes "2".
  if (!text.contains(QLatin1Char('.'))) return text;
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text;
}

}  // namespace

QString valueText(double value) { return core::shortestDecimal(value); }

int valueDecimals(double value) {
  const QString text = valueText(value);
  const qsizetype exponent = text.indexOf(QLatin1Char('e'));
  const QString mantissa = exponent < 0 ? text : text.left(exponent);
  const qsizetype dot = mantissa.indexOf(QLatin1Char('.'));
  int decimals = dot < 0 ? 0 : int(mantissa.size() - dot - 1);
  // The exponent moves the point: "1.25e-3" has 2 - (-3) = 5 decimals, while "1e+20" falls below 0
  // and is clamped.
  if (exponent >= 0) decimals -= text.mid(exponent + 1).toInt();
  return std::clamp(decimals, 0, 15);
}

// The mean is left out, since a division can give it far more decimals than the values have.
int channelDecimals(const ChannelStats& c) {
  return std::max({valueDecimals(c.minimum), valueDecimals(c.maximum), valueDecimals(c.first), valueDecimals(c.last)});
}

QString meanText(double mean, int fieldDecimals) {
  // A double holds 15 significant digits, so whole digits and decimals share them: 1234.5 with 1
  // field decimal gets min(3, 11) = 3. Below 1 the logarithm is avoided, as it has no value at 0.
  const int wholeDigits = std::abs(mean) >= 1 ? int(std::floor(std::log10(std::abs(mean)))) + 1 : 1;
  return fixed(mean, std::min(fieldDecimals + 2, 15 - wholeDigits));
}

QString differenceText(double difference, int decimals) { return fixed(difference, decimals); }

QString distanceText(double metres) {
  if (std::abs(metres) < 1000) return fixed(metres, 0) + QStringLiteral(" m");
  return fixed(metres / 1000, 2) + QStringLiteral(" km");
}

QString secondsText(double seconds) { return trimmedZeros(fixed(seconds, 3)); }

QString durationText(double seconds) {
  // Whole milliseconds first, so 59.9996 s reads 0:01:00, not 0:00:59.1000.
  const qint64 ms = std::llround(std::abs(seconds) * 1000);
  const qint64 whole = ms / 1000;
  QString clock = QStringLiteral("%1%2:%3:%4")
                      .arg(seconds < 0 && ms > 0 ? QStringLiteral("-") : QString())
                      .arg(whole / 3600)
                      .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
                      .arg(whole % 60, 2, 10, QLatin1Char('0'));
  // 3661.25 s is 3661250 ms, so the clock 1:01:01 gains ".250", trimmed to ".25".
  if (ms % 1000) clock += trimmedZeros(QStringLiteral(".%1").arg(ms % 1000, 3, 10, QLatin1Char('0')));
  return QStringLiteral("%1 s (%2)").arg(secondsText(seconds), clock);
}

}  // namespace analysis
