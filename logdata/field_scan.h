// Byte-level reading of log lines: lines, fields, numbers and coordinates, exactly as the text
// readers (field splitter, leading-number conversion) see them, without building strings.
#pragma once

#include "core/utilities.h"

#include <QByteArray>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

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

// The header line: the first of the file's first kHeaderSearchLines lines that starts with "Date".
inline constexpr int kHeaderSearchLines = 10;

struct Header {
  bool found = false;
  int lineIndex = 0;     // 0-based line of the file
  Span text;             // the header line without line end (and without a UTF-8 byte order mark)
  qint64 dataStart = 0;  // offset of the first data line
  QByteArray lineEnd;
};

// Line i of the file without a UTF-8 byte order mark (a file saved by an editor may start with
// one); it is the header when it starts with "Date".
inline Span headerText(Span line, int i) {
  if (i == 0 && line.size() >= 3 && std::memcmp(line.b, "\xEF\xBB\xBF", 3) == 0) line.b += 3;
  return line;
}
inline bool isHeaderText(Span text) { return text.size() >= 4 && std::memcmp(text.b, "Date", 4) == 0; }

inline Header findHeader(const char* data, qint64 size, bool lfOnly) {
  Header header;
  const char* p = data;
  const char* end = data + size;
  for (int i = 0; i < kHeaderSearchLines && p < end; ++i) {
    const char* next = nullptr;
    bool ended = false;
    const Span line = headerText(lineAt(p, end, lfOnly, next, ended), i);
    if (isHeaderText(line)) {
      header.found = true;
      header.lineIndex = i;
      header.text = line;
      header.dataStart = next - data;
      header.lineEnd = ended ? QByteArray(line.e, next - line.e) : QByteArray("\r\n");
      return header;
    }
    p = next;
  }
  return header;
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
  // Most fields start and end with a printable byte: nothing to trim.
  if (f.b == f.e || (static_cast<unsigned char>(*f.b) > ' ' && static_cast<unsigned char>(f.e[-1]) > ' ')) return f;
  f = trimBlanks(f);
  if (f.e > f.b && isControl(f.e[-1])) --f.e;
  if (f.e > f.b && isControl(f.e[-1])) --f.e;
  if (f.e > f.b && isControl(*f.b)) ++f.b;
  return trimBlanks(f);
}

// Bits k set where byte k of the 64 at p is a comma, and where it is a NUL.
struct BlockMasks {
  std::uint64_t commas;
  std::uint64_t nuls;
};

inline BlockMasks blockMasks64(const char* p) {
  BlockMasks m{0, 0};
#if defined(__SSE2__) || defined(_M_X64)
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i zero = _mm_setzero_si128();
  for (int k = 0; k < 4; ++k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    m.commas |= std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, comma)))) << (16 * k);
    m.nuls |= std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)))) << (16 * k);
  }
#else
  for (int k = 0; k < 64; ++k) {
    m.commas |= std::uint64_t(p[k] == ',') << k;
    m.nuls |= std::uint64_t(p[k] == 0) << k;
  }
#endif
  return m;
}

// Splits a splitter line at commas into out[0..maxFields); fields the line lacks stay empty.
// Returns true when the line holds more fields than maxFields.
inline bool splitLine(Span line, Span* out, int maxFields) {
  if (maxFields <= 0) return !line.empty();
  const char* start = line.b;
  int count = 0;
  for (const char* p = line.b; p < line.e; ++p) {
    if (*p != ',') continue;
    out[count++] = trimField({start, p});
    start = p + 1;
    if (count == maxFields) return start < line.e;
  }
  // A line ending in "," has no empty last field.
  if (start < line.e) out[count++] = trimField({start, line.e});
  for (; count < maxFields; ++count) out[count] = {line.e, line.e};
  return false;
}

// The field splitter on a raw line (NUL cut included), as splitterLine then splitLine would do.
// Commas and NULs are found 64 bytes at a time, as a branch per byte would cost more than the
// rest of the splitting. Bytes up to readableEnd (at or after line.e) may be loaded, never used.
inline bool splitRawLine(Span raw, const char* readableEnd, Span* out, int maxFields, bool& hadNul) {
  hadNul = false;
  if (maxFields <= 0) return splitLine(splitterLine(raw, hadNul), out, maxFields);
  const Span line = trimBlanks(raw);
  const char* start = line.b;
  int count = 0;
  for (const char* block = line.b; block < line.e; block += 64) {
    BlockMasks m;
    const std::ptrdiff_t left = line.e - block;
    if (readableEnd - block >= 64) {
      m = blockMasks64(block);
      if (left < 64) {
        const std::uint64_t keep = (std::uint64_t{1} << left) - 1;
        m.commas &= keep;
        m.nuls &= keep;
      }
    } else {
      m = {0, 0};
      for (std::ptrdiff_t k = 0; k < std::min<std::ptrdiff_t>(left, 64); ++k) {
        m.commas |= std::uint64_t(block[k] == ',') << k;
        m.nuls |= std::uint64_t(block[k] == 0) << k;
      }
    }
    // A NUL cuts the line and changes its trimming: the plain way handles it.
    if (m.nuls) return splitLine(splitterLine(raw, hadNul), out, maxFields);
    while (m.commas) {
      const char* comma = block + std::countr_zero(m.commas);
      m.commas &= m.commas - 1;
      out[count++] = trimField({start, comma});
      start = comma + 1;
      if (count == maxFields) {
        if (std::memchr(start, 0, static_cast<std::size_t>(line.e - start)))
          return splitLine(splitterLine(raw, hadNul), out, maxFields);
        return start < line.e;
      }
    }
  }
  if (start < line.e) out[count++] = trimField({start, line.e});
  for (; count < maxFields; ++count) out[count] = {line.e, line.e};
  return false;
}

inline constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A byte after the digits that may continue the number (blanks) or start an exponent: only the
// general reader knows what follows.
inline bool continuesNumber(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == '+';
}

// Leading-number conversion of a field's bytes. Plain decimals of up to 15 digits are read
// directly (digits / 10^k is exact and correctly rounded, as the general reader's result);
// everything else goes to the general reader.
inline double number(Span s) {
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
  if (p < s.e && continuesNumber(*p)) return core::leadingNumber(s.b, s.size());
  if (digits == 0) return 0.0;
  if (digits > 15) return core::leadingNumber(s.b, s.size());
  double v = static_cast<double>(mantissa);
  if (fraction) v /= kPow10[fraction];
  return negative ? -v : v;
}

// Decimal degrees of a "41º23.4567N" coordinate field (also "?" for the degree sign); 0 without
// hemisphere letter or when the value is not finite.
inline double coordinate(Span s) {
  const char* mark = nullptr;
  const char* question = nullptr;
  for (const char* p = s.b; p < s.e; ++p) {
    if (static_cast<unsigned char>(*p) == kDegreeSign) {
      mark = p;
      break;
    }
    if (*p == '?' && !question) question = p;
  }
  if (!mark) mark = question;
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
