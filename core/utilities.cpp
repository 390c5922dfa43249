/*
 * Turns text into numbers, fields and path parts, and numbers back into text. Both leadingNumber
 * overloads and holdsLeadingNumber share one scanner, which copies the accepted characters into a
 * buffer and converts that, so they agree on what a number is. The integer readers round its
 * result before checking the range. Field splitting rests on the trimming helpers, each of which
 * adds a step to the one before: trimBlanks, nulCut, controlTrim.
 */
#include "utilities.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace core {

namespace {

// CR is not in the set, so it ends a number, while a blank inside one is passed over: "1 234"
// reads as 1234.
inline bool skippable(unsigned c) { return c == ' ' || c == '\t' || c == '\n'; }

// Shared scanner over any character sequence: collects the accepted characters into a
// compact buffer (skipping blanks) and converts it with from_chars. `found` tells whether the
// text starts with a number at all.
template <typename CharAt>
double scanLeadingNumber(std::size_t size, CharAt at, bool* found = nullptr) {
  // Numbers fit the buffer on the stack; a longer one goes on in `spilled`, so that it is read
  // whole: cut, its digits would read powers of ten too small.
  char buf[128];
  std::string spilled;
  // Counts all characters collected, in buf or in spilled, so it is the text length in either
  // case.
  std::size_t n = 0;
  std::size_t i = 0;
  auto peek = [&]() -> int {
    while (i < size && skippable(at(i))) ++i;
    // -1 marks the end and matches none of the character tests below.
    return i < size ? static_cast<int>(at(i)) : -1;
  };
  auto put = [&](char c) {
    if (spilled.empty() && n < sizeof(buf)) {
      buf[n++] = c;
      return;
    }
    // Reached with buf full: its 128 characters move over, and from then on spilled holds the
    // whole number.
    if (spilled.empty()) spilled.assign(buf, n);
    spilled.push_back(c);
    ++n;
  };
  if (found) *found = false;
  int c = peek();
  if (c == '+' || c == '-') {
    put(static_cast<char>(c));
    ++i;
    c = peek();
  }
  bool digits = false;
  while (c >= '0' && c <= '9') {
    put(static_cast<char>(c));
    digits = true;
    ++i;
    c = peek();
  }
  if (c == '.') {
    put('.');
    ++i;
    c = peek();
    while (c >= '0' && c <= '9') {
      put(static_cast<char>(c));
      digits = true;
      ++i;
      c = peek();
    }
  }
  // A lone sign or "." ends here with found still false, while ".5" and "5." both count as
  // numbers.
  if (!digits) return 0.0;
  if (found) *found = true;
  if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
    // Remembers the length before the exponent, which may turn out to be none: "5 east" first
    // takes the "e", finds no digit after it and goes back to "5".
    std::size_t mark = n;
    std::size_t iMark = i;
    // from_chars knows no "d" exponent, so it is written as "e": "1D3" gives 1000.
    put('e');
    ++i;
    c = peek();
    if (c == '+' || c == '-') {
      put(static_cast<char>(c));
      ++i;
      c = peek();
    }
    bool expDigits = false;
    while (c >= '0' && c <= '9') {
      put(static_cast<char>(c));
      expDigits = true;
      ++i;
      c = peek();
    }
    if (!expDigits) {
      n = mark;
      i = iMark;
      if (!spilled.empty()) spilled.resize(mark);
    }
  }
  const char* text = spilled.empty() ? buf : spilled.data();
  double value = 0.0;
  const char* begin = text;
  // from_chars accepts a leading minus but not a plus.
  if (*begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, text + n, value);
  if (ec == std::errc::result_out_of_range) {
    // Overflow reads as infinity of the right sign, underflow as zero.
    bool negative = text[0] == '-';
    bool tiny = false;
    for (std::size_t k = 0; k < n; ++k)
      if (text[k] == 'e' && k + 1 < n && text[k + 1] == '-') tiny = true;
    if (tiny) return 0.0;
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  if (ec != std::errc()) return 0.0;
  return value;
}

}  // namespace

double leadingNumber(QStringView text) {
  return scanLeadingNumber(static_cast<std::size_t>(text.size()), [&](std::size_t k) {
    return static_cast<unsigned>(text[static_cast<qsizetype>(k)].unicode());
  });
}

double leadingNumber(const char* data, std::size_t size) {
  // Going through unsigned char keeps bytes from 0x80 up positive. Where char is signed, 0xFF
  // would otherwise arrive as -1, the scanner's end mark.
  return scanLeadingNumber(size,
                           [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(data[k])); });
}

bool holdsLeadingNumber(QStringView text) {
  bool found = false;
  scanLeadingNumber(
      static_cast<std::size_t>(text.size()),
      [&](std::size_t k) { return static_cast<unsigned>(text[static_cast<qsizetype>(k)].unicode()); }, &found);
  return found;
}

double roundHalfEven(double value) { return std::nearbyint(value); }

std::optional<std::int16_t> toInt16(double value) {
  double r = roundHalfEven(value);
  // Written as a negated range test so that NaN, which fails both comparisons, also gives nothing.
  // The rounded value is what counts: 32767.4 fits, 32767.5 becomes 32768 and does not.
  if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
  return static_cast<std::int16_t>(r);
}

std::optional<std::int32_t> toInt32(double value) {
  double r = roundHalfEven(value);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
  return static_cast<std::int32_t>(r);
}

std::int16_t textToInt16(QStringView text, std::int16_t fallback) {
  // The fallback covers only numbers out of range; text without a number gives 0.
  return toInt16(leadingNumber(text)).value_or(fallback);
}

QString shortestDecimal(double value, int significantDigits) {
  // NaN and the infinities also become "0", so the result can always be read back as a number.
  if (value == 0.0 || !std::isfinite(value)) return QStringLiteral("0");
  // to_chars rounds like "%.*g" but always writes ".", whatever the C locale; it may use an
  // exponent for very small or large values, which leadingNumber reads back.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, significantDigits);
  if (ec != std::errc()) return QStringLiteral("0");
  QString text = QString::fromLatin1(buf, end - buf);
  if (text == QLatin1String("-0")) return QStringLiteral("0");
  return text;
}

QString trimBlanks(QStringView text) {
  qsizetype b = 0, e = text.size();
  while (b < e && text[b] == QLatin1Char(' ')) ++b;
  while (e > b && text[e - 1] == QLatin1Char(' ')) --e;
  return text.mid(b, e - b).toString();
}

QString nulCut(QStringView text) {
  qsizetype nul = text.indexOf(QChar(0));
  return trimBlanks(nul < 0 ? text : text.left(nul));
}

QString controlTrim(QStringView text) {
  // Trimming comes first so that control characters followed by blanks become the last ones:
  // "\tab\r\n " loses the blank, then LF, CR and the leading tab, leaving "ab".
  QString t = nulCut(text);
  auto isControl = [](QChar c) { return c == QChar(13) || c == QChar(10) || c == QChar(9); };
  for (int k = 0; k < 2; ++k)
    if (!t.isEmpty() && isControl(t.back())) t.chop(1);
  if (!t.isEmpty() && isControl(t.front())) t.remove(0, 1);
  return trimBlanks(t);
}

FieldArray splitFields(QString& line, QChar separator) {
  FieldArray fields;
  // The caller's line is replaced before the scan, so the positions below refer to the trimmed
  // text.
  line = nulCut(line);
  int count = 0;
  qsizetype start = 0;
  const qsizetype size = line.size();
  for (qsizetype i = 0; i < size; ++i) {
    if (line[i] == separator) {
      ++count;
      // The count runs on past the slots, and this test keeps the write inside the array.
      if (count <= kFieldSlots) fields[count - 1] = controlTrim(QStringView(line).mid(start, i - start));
      start = i + 1;
    }
  }
  // Adds the last field, which no separator closes. "a,,b," gives "a", "" and "b", and nothing for
  // the end.
  if (size > 0 && line[size - 1] != separator) {
    ++count;
    if (count <= kFieldSlots) fields[count - 1] = controlTrim(QStringView(line).mid(start));
  }
  return fields;
}

QString pathPart(const QString& path, int part) {
  // lastIndexOf gives -1 for a missing separator, so the larger value is the last one of either
  // kind, or -1 for a bare file name.
  qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
  QString folder = slash >= 0 ? path.left(slash + 1) : QString();
  QString file = slash >= 0 ? path.mid(slash + 1) : path;
  qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
  // Only the last dot splits: "a.b.csv" has base "a.b" and extension "CSV". Without a dot the base
  // is empty, while extension gives the whole name.
  QString base = dot >= 0 ? file.left(dot) : QString();
  switch (part) {
    case 1: return folder;
    case 2: return file;
    case 3: return base;
    case 4: return extension(file);
    default: return QString();
  }
}

QString extension(const QString& fileName) {
  QString t = trimBlanks(fileName);
  qsizetype dot = t.lastIndexOf(QLatin1Char('.'));
  return (dot >= 0 ? t.mid(dot + 1) : t).toUpper();
}

QString cellAddress(int column, int row) {
  QString letters;
  if (column < 26) {
    letters = QChar('A' + column);
  } else {
    // The first letter counts from 1, hence the -1: column 27 gives 27 / 26 - 1 = 0, "A", and 27 %
    // 26 = 1, "B". Two letters reach up to column 701, "ZZ".
    letters = QChar('A' + column / 26 - 1);
    letters += QChar('A' + column % 26);
  }
  return letters + QString::number(row);
}

double groundDistance(double lon1, double lon2, double lat1, double lat2) {
  // Equirectangular: east-west degrees shrink with the cosine of the latitude.
  constexpr double R = 6378137.0;
  constexpr double rad = 3.14159265358979 / 180.0;
  // The mean latitude stands for both points, which suits short distances. One degree of longitude
  // is about 111.3 km at the equator and half that at latitude 60.
  double meanLat = (lat1 + lat2) / 2.0 * rad;
  double dx = (lon1 - lon2) * rad * std::cos(meanLat) * R;
  double dy = (lat1 - lat2) * rad * R;
  return std::sqrt(dx * dx + dy * dy);
}

double flatDistance(const QString& lon1, const QString& lon2, const QString& lat1, const QString& lat2) {
  // Text without a number counts as 0 degrees, so an empty position is measured from latitude and
  // longitude 0.
  return groundDistance(leadingNumber(lon1), leadingNumber(lon2), leadingNumber(lat1), leadingNumber(lat2));
}

}  // namespace core
