/*
 * Turns log fields into cell contents and row counts into the progress line. The date and number
 * readers trim the field, walk it from left to right and accept it only if the walk reaches its
 * end; otherwise they return an empty result and the caller chooses what to write. No state is
 * kept between calls.
 */
#include "export/spreadsheet_cells.h"

#include "core/catalog.h"
#include "core/utilities.h"

#include <QDate>
#include <cmath>

namespace exporting {

namespace {

constexpr qsizetype kLongestNumber = 64;

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Reads a run of 1..maxDigits digits at pos; -1 when there is none or it is longer.
int readNumber(QStringView text, qsizetype& pos, int maxDigits, int* digits) {
  const qsizetype start = pos;
  int value = 0;
  while (pos < text.size() && isDigit(text[pos])) {
    value = value * 10 + (text[pos].unicode() - '0');
    ++pos;
    // Stopping at the first digit too many also keeps value far from int overflow: with maxDigits
    // 2, "123" gives -1.
    if (pos - start > maxDigits) return -1;
  }
  *digits = int(pos - start);
  return *digits > 0 ? value : -1;
}

bool isDateSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.'); }

}  // namespace

QString sheetDate(QStringView field) {
  const QStringView text = field.trimmed();
  qsizetype pos = 0;
  int digits = 0;
  const int day = readNumber(text, pos, 2, &digits);
  if (day < 0 || pos >= text.size() || !isDateSeparator(text[pos])) return {};
  const QChar separator = text[pos++];
  const int month = readNumber(text, pos, 2, &digits);
  // Both separators must match, so "25/12-09" is no date.
  if (month < 0 || pos >= text.size() || text[pos] != separator) return {};
  ++pos;
  int year = readNumber(text, pos, 4, &digits);
  if (year < 0 || pos != text.size() || (digits != 2 && digits != 4)) return {};
  // The count of digits typed decides, not the value: "09" becomes 2009, while "0009" stays year
  // 9.
  if (digits == 2) year += 2000;
  // QDate refuses days the month lacks, such as 31/02.
  const QDate date(year, month, day);
  if (!date.isValid()) return {};
  return QLatin1Char(' ') + date.toString(QStringLiteral("dd/MM/yyyy"));
}

std::optional<double> sheetNumber(QStringView field) {
  const QStringView text = field.trimmed();
  // Longer digit runs than any recorder writes are kept as text, whole.
  if (text.size() > kLongestNumber) return std::nullopt;
  qsizetype pos = 0;
  if (pos < text.size() && (text[pos] == QLatin1Char('+') || text[pos] == QLatin1Char('-'))) ++pos;
  qsizetype mantissaDigits = 0;
  while (pos < text.size() && isDigit(text[pos])) ++pos, ++mantissaDigits;
  if (pos < text.size() && text[pos] == QLatin1Char('.')) {
    ++pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos, ++mantissaDigits;
  }
  // A sign or a point without digits is text; "5." and ".5" both pass.
  if (mantissaDigits == 0) return std::nullopt;
  if (pos < text.size() && (text[pos] == QLatin1Char('e') || text[pos] == QLatin1Char('E'))) {
    ++pos;
    if (pos < text.size() && (text[pos] == QLatin1Char('+') || text[pos] == QLatin1Char('-'))) ++pos;
    qsizetype exponentDigits = 0;
    while (pos < text.size() && isDigit(text[pos])) ++pos, ++exponentDigits;
    // An exponent mark needs digits after it, so "12E" stays text.
    if (exponentDigits == 0) return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  const double value = core::leadingNumber(text);
  // A value out of double's range that reads as infinity is not handed on as a number.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

QString sheetText(const QString& field, int width) {
  if (field.size() >= width) return field;
  // With width 6, "abc" gets three leading blanks.
  return QString(width - field.size(), QLatin1Char(' ')) + field;
}

QString progressStartText() { return core::tr(68) + QStringLiteral("0%"); }

qint64 progressPercent(qint64 sheetRow, qint64 dataRows) {
  if (dataRows <= 0) return 0;
  // Data starts at sheet row 2, below the header. With 200 data rows, row 102 gives 100 * 100 /
  // 200 = 50 and the last, row 201, gives 99, so 100% comes only from progressEndText.
  return (sheetRow - 2) * 100 / dataRows;
}

QString progressText(qint64 sheetRow, qint64 dataRows) {
  return core::tr(68) + QLatin1Char(' ') + QString::number(progressPercent(sheetRow, dataRows)) + QLatin1Char('%');
}

QString progressEndText() { return core::tr(68) + QStringLiteral("100%"); }

}  // namespace exporting
