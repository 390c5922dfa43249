// Helpers of the log data tests: Latin-1 log bytes from readable text, and a straightforward
// text-based reading of a log (field splitter, cell formatter) to compare the fast store with.
#pragma once

#include "core/utilities.h"
#include "logdata/column_table.h"
#include "logdata/log_loader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace logtest {

// Log bytes from UTF-8 source text ("º" becomes the Latin-1 byte 0xBA).
inline QByteArray latin1(const char* utf8) { return QString::fromUtf8(utf8).toLatin1(); }

// Lines joined with CR LF, each line ended.
inline QByteArray crlfLog(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& l : lines) bytes += l.toLatin1() + "\r\n";
  return bytes;
}

// The options a reader of the program loads with: the stored colours and filters.
inline logdata::LoadOptions storedOptions() {
  logdata::LoadOptions options;
  options.columns = core::storedColumnSettings(logdata::kMaxColumns);
  return options;
}

inline logdata::LoadResult load(const QByteArray& bytes, logdata::ColumnTable& table,
                                const logdata::LoadOptions& options) {
  return logdata::loadLogBytes(bytes, table, QStringLiteral("test.txt"), options);
}
inline logdata::LoadResult load(const QByteArray& bytes, logdata::ColumnTable& table) {
  return load(bytes, table, storedOptions());
}

// The lines of a file the plain way: CR LF or lone CR end a line, LF only when there is no CR.
inline std::vector<QByteArray> referenceLines(const QByteArray& bytes) {
  std::vector<QByteArray> lines;
  const bool lfOnly = !bytes.contains('\r');
  QByteArray current;
  qsizetype i = 0;
  while (i < bytes.size()) {
    const char ch = bytes[i];
    if ((lfOnly && ch == '\n') || (!lfOnly && ch == '\r')) {
      lines.push_back(current);
      current.clear();
      if (!lfOnly && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      current += ch;
    }
    ++i;
    if (i == bytes.size() && !current.isEmpty()) lines.push_back(current);
  }
  return lines;
}

// The coordinate reader on a text, written the direct way with QString.
inline QString referenceCoordinate(const QString& text) {
  qsizetype p = text.indexOf(QChar(0xBA));
  if (p < 0) p = text.indexOf(QLatin1Char('?'));
  const QString degrees = p < 0 ? QString() : text.left(p);
  QString rest = p < 0 ? text : text.mid(p + 1);
  double factor = 0;
  if (rest.endsWith(QLatin1Char('N')) || rest.endsWith(QLatin1Char('E'))) factor = 1;
  if (rest.endsWith(QLatin1Char('S')) || rest.endsWith(QLatin1Char('W'))) factor = -1;
  rest.chop(1);
  const double v = (core::leadingNumber(rest) / 60.0 + core::leadingNumber(degrees)) * factor;
  return core::shortestDecimal(v);
}

}  // namespace logtest
