// Byte-level reading of log lines: lines, fields, numbers and coordinates, exactly as the text
// readers (field splitter, leading-number conversion) see them, without building strings.
#pragma once

#include "core/utilities.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace logdata::scan {

struct Span {
  const char* b = nullptr;
  const char* e = nullptr;
  std::size_t size() const { return static_cast<std::size_t>(e - b); }
  bool empty() const { return b == e; }
};

inline constexpr unsigned char kDegreeSign = 0xBA;  // "º" in Latin-1

// Content of the line starting at p; `next` becomes the start of the following line and `ended`
// tells whether the line had a line end. Lines end at CR LF or a lone CR, or at LF in a file
// without any CR (lfOnly).
inline Span lineAt(const char* p, const char* e, bool lfOnly, const char*& next, bool& ended) {
  const char stop = lfOnly ? '\n' : '\r';
  const char* q = static_cast<const char*>(std::memchr(p, stop, static_cast<std::size_t>(e - p)));
  if (!q) {
    next = e;
    ended = false;
    return {p, e};
  }
  next = q + 1;
  if (!lfOnly && next < e && *next == '\n') ++next;
  ended = true;
  return {p, q};
}

inline bool isControl(char c) { return c == '\r' || c == '\n' || c == '\t'; }

inline Span trimBlanks(Span s) {
  while (s.b < s.e && *s.b == ' ') ++s.b;
  while (s.e > s.b && s.e[-1] == ' ') --s.e;
  return s;
}

// The line as the field splitter works on it: cut before the first NUL, blanks trimmed.
inline Span splitterLine(Span line, bool& hadNul) {
  const char* nul = static_cast<const char*>(std::memchr(line.b, 0, line.size()));
  hadNul = nul != nullptr;
  if (nul) line.e = nul;
  return trimBlanks(line);
}

// A field after the control-character trim: blanks, up to two trailing and one leading CR/LF/TAB.
inline Span trimField(Span f) {
  f = trimBlanks(f);
  if (f.e > f.b && isControl(f.e[-1])) --f.e;
  if (f.e > f.b && isControl(f.e[-1])) --f.e;
  if (f.e > f.b && isControl(*f.b)) ++f.b;
  return trimBlanks(f);
}

// Splits a splitter line at commas into out[0..maxFields); fields the line lacks stay empty.
// Returns true when the line holds more fields than maxFields.
inline bool splitLine(Span line, Span* out, int maxFields) {
  for (int k = 0; k < maxFields; ++k) out[k] = {line.b, line.b};
  const char* start = line.b;
  int count = 0;
  while (count < maxFields) {
    const char* comma = static_cast<const char*>(std::memchr(start, ',', static_cast<std::size_t>(line.e - start)));
    if (!comma) {
      // A line ending in "," has no empty last field.
      if (start < line.e) out[count] = trimField({start, line.e});
      return false;
    }
    out[count++] = trimField({start, comma});
    start = comma + 1;
  }
  return start < line.e;
}

// Leading-number conversion of a field's bytes. Plain decimals of up to 15 digits are read
// directly (digits / 10^k is exact and correctly rounded, as the general reader's result);
// everything else goes to the general reader.
inline double number(Span s) {
  static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* p = s.b;
  bool negative = false;
  if (p < s.e && *p == '-') {
    negative = true;
    ++p;
  }
  std::uint64_t mantissa = 0;
  int digits = 0;
  int fraction = 0;
  while (p < s.e && static_cast<unsigned char>(*p - '0') < 10) {
    mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    ++digits;
    ++p;
  }
  if (p < s.e && *p == '.') {
    ++p;
    while (p < s.e && static_cast<unsigned char>(*p - '0') < 10) {
      mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
      ++digits;
      ++fraction;
      ++p;
    }
  }
  if (p < s.e) {
    const char c = *p;
    // Blanks may continue the number, letters may start an exponent: the general reader decides.
    if (c == ' ' || c == '\t' || c == '\n' || c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == '+')
      return core::leadingNumber(s.b, s.size());
  }
  if (digits == 0) return 0.0;
  if (digits > 15) return core::leadingNumber(s.b, s.size());
  const double v = static_cast<double>(mantissa) / kPow10[fraction];
  return negative ? -v : v;
}

// Decimal degrees of a "41º23.4567N" coordinate field (also "?" for the degree sign); 0 without
// hemisphere letter or when the value is not finite.
inline double coordinate(Span s) {
  const char* mark = static_cast<const char*>(std::memchr(s.b, kDegreeSign, s.size()));
  if (!mark) mark = static_cast<const char*>(std::memchr(s.b, '?', s.size()));
  Span degrees{s.b, s.b};
  Span rest = s;
  if (mark) {
    degrees = {s.b, mark};
    rest = {mark + 1, s.e};
  }
  if (rest.empty()) return 0.0;
  double factor = 0.0;
  switch (rest.e[-1]) {
    case 'N':
    case 'E': factor = 1.0; break;
    case 'S':
    case 'W': factor = -1.0; break;
    default: return 0.0;
  }
  --rest.e;
  const double v = (number(rest) / 60.0 + number(degrees)) * factor;
  if (!std::isfinite(v) || v == 0.0) return 0.0;  // also turns -0 into 0
  return v;
}

}  // namespace logdata::scan
