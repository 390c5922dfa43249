// What the KML and GPX writers share: the output sink, the XML escapes of text, and the reading
// of a log field's number.
#pragma once

#include "core/utilities.h"
#include "export/decimal_text.h"
#include "logdata/column_table.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QStringView>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

namespace exporting {

// The document's bytes on their way to the device: appended in place, written out a megabyte at
// a time, so a long document never sits in memory whole and no append allocates.
class Sink {
 public:
  static constexpr std::size_t kFlushBytes = 1 << 20;

  explicit Sink(QIODevice& device) : m_device(device), m_data(new char[kFlushBytes * 2]), m_capacity(kFlushBytes * 2) {}

  void put(char c) {
    if (m_size == m_capacity) grow(1);
    m_data[m_size++] = c;
  }
  void put(const char* s, std::size_t n) {
    if (m_size + n > m_capacity) grow(n);
    std::memcpy(m_data.get() + m_size, s, n);
    m_size += n;
  }
  void put(QByteArrayView v) { put(v.data(), static_cast<std::size_t>(v.size())); }
  template <std::size_t N>
  void put(const char (&literal)[N]) {
    put(literal, N - 1);
  }
  void pad(qsizetype n) {
    for (; n > 0; --n) put(' ');
  }
  // Ends a line of the document with `end`.
  void endLine(QByteArrayView end = "\r\n") {
    put(end);
    if (m_size >= kFlushBytes) flush();
  }
  void line(QByteArrayView text) {
    put(text);
    endLine();
  }
  bool finish() {
    flush();
    return m_ok;
  }
  // A finished piece of the document, written as it is after what came before.
  void block(const QByteArray& bytes) {
    flush();
    if (m_device.write(bytes) != bytes.size()) m_ok = false;
  }

 private:
  void grow(std::size_t n) {
    const std::size_t capacity = std::max(m_capacity * 2, m_size + n);
    std::unique_ptr<char[]> data(new char[capacity]);
    std::memcpy(data.get(), m_data.get(), m_size);
    m_data = std::move(data);
    m_capacity = capacity;
  }
  void flush() {
    if (m_size == 0) return;
    if (m_device.write(m_data.get(), static_cast<qint64>(m_size)) != static_cast<qint64>(m_size)) m_ok = false;
    m_size = 0;
  }

  QIODevice& m_device;
  std::unique_ptr<char[]> m_data;
  std::size_t m_capacity = 0;
  std::size_t m_size = 0;
  bool m_ok = true;
};

inline void putShortest(Sink& out, double value) {
  char buf[40];
  out.put(buf, shortest(buf, value));
}

// How a document escapes its text beyond & < >.
struct XmlEscapes {
  bool quotes = false;     // '"' as &quot;
  bool lineBreaks = true;  // CR and LF kept as they are (else "?", as other control characters)
};

// Text as UTF-8 with the XML escapes; characters XML cannot carry become "?".
inline QByteArray xmlText(QStringView text, XmlEscapes escapes = {}) {
  QByteArray out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += escapes.quotes ? "&quot;" : "\""; break;
        default: {
          const bool lineBreak = c == '\n' || c == '\r';
          out += (c < 0x20 && c != '\t' && !(lineBreak && escapes.lineBreaks)) ? '?' : static_cast<char>(c);
        }
      }
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      out += text.mid(i, 2).toUtf8();
      ++i;
    } else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
      out += '?';
    } else {
      out += text.mid(i, 1).toUtf8();
    }
  }
  return out;
}

// A column the table has, of those the log holds.
inline bool present(const logdata::ColumnTable& table, int c) {
  return c >= 0 && c < logdata::kMaxColumns && c < table.presentCount();
}

// A field's value by the program's own number reading: "." whatever the locale.
inline double fieldNumber(QByteArrayView field) {
  return core::leadingNumber(field.data(), static_cast<std::size_t>(field.size()));
}

// The field starts with a number (blanks, a sign and a point may come first): an empty or
// wordy field does not.
inline bool holdsNumber(QByteArrayView field) {
  qsizetype i = 0;
  const auto isDigit = [&](qsizetype k) { return k < field.size() && field[k] >= '0' && field[k] <= '9'; };
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
  if (i < field.size() && field[i] == '.') ++i;
  return isDigit(i);
}

}  // namespace exporting
