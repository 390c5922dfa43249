/*
 * Serves the rows of a loaded log as cells, whole fields, numbers, coordinates and raw lines. Text
 * is not kept per field: a read finds the row's line, splits it again and formats the result,
 * while the float and coordinate series are handed out as they were built. All state sits in a
 * shared, constant Impl, so copying a store copies one pointer. The with... methods copy that
 * Impl, change the copy and wrap it in a new store, which leaves earlier stores and their readers
 * untouched. A line in the replaced map takes precedence over the packed bytes.
 */
#include "log_store.h"

#include "coordinate_reader.h"
#include "log_store_impl.h"

#include <QLatin1StringView>
#include <bit>

namespace logdata {

namespace {

using scan::Span;

// Callers get a reference, so a missing series needs an object that outlives the call; the static
// one serves them all.
const ChannelSeries& noSeries() {
  static const ChannelSeries empty;
  return empty;
}

const CoordinateSeries& noFixes() {
  static const CoordinateSeries empty;
  return empty;
}

QString latin1(Span s) { return QString::fromLatin1(s.b, static_cast<qsizetype>(s.size())); }

// Appends the cell of a field without its two separating blanks.
void appendCell(QString& out, Span f, int width) {
  const auto n = static_cast<qsizetype>(f.size());
  // A field too long for its cell loses its beginning: "12345" in width 4 becomes "2345". A
  // shorter one is padded on the left, so "12" in width 4 gets two blanks first.
  if (n >= width) {
    out += QLatin1StringView(f.e - width, width);
  } else {
    out.append(QString(width - n, QLatin1Char(' ')));
    out += QLatin1StringView(f.b, n);
  }
}

int axisColumn(const StoreLayout& layout, char axis) {
  switch (axis) {
    case 'X': return layout.lonColumn;
    case 'Y': return layout.latColumn;
    case 'Z': return layout.gpsHeightColumn;
    default: return -1;
  }
}

}  // namespace

StoreLayout StoreLayout::from(const ColumnTable& table) {
  StoreLayout layout;
  layout.columnCount = table.presentCount();
  for (int c = 0; c < layout.columnCount; ++c) {
    // With a negative width raised to 0, appendCell adds no characters for that column.
    layout.width[c] = std::max(table[c].width, 0);
    layout.shown[c] = table[c].shown();
    layout.series[c] = layout.shown[c] && table[c].graphable > 0;
  }
  // A position outside the present columns becomes -1, so later code can test for a negative index
  // and otherwise use it directly on the fields it has split.
  auto inTable = [&](int c) { return c >= 0 && c < layout.columnCount ? c : -1; };
  layout.lonColumn = inTable(table.positions().lon);
  layout.latColumn = inTable(table.positions().lat);
  layout.gpsHeightColumn = inTable(table.positions().gpsHeight);
  return layout;
}

Span LogStore::Impl::line(int r) const {
  if (!replaced.empty()) {
    auto it = replaced.find(r);
    if (it != replaced.end()) return {it->second.constData(), it->second.constData() + it->second.size()};
  }
  return storedLine(*bytes, *lineStarts, r, lfOnly, lastLineEnded).text;
}

bool LogStore::Impl::split(int r, Span* out, int maxFields, bool& hadNul) const {
  if (!replaced.empty()) {
    auto it = replaced.find(r);
    if (it != replaced.end()) {
      // A replaced line lives in its own byte array, so its readable end is its text end; the room
      // past the end holds only for views of the packed bytes.
      const Span l{it->second.constData(), it->second.constData() + it->second.size()};
      return scan::splitRawLine(l, l.e, out, maxFields, hadNul);
    }
  }
  // A line of the file may be loaded past its end, as far as its view allows.
  const StoredLine l = storedLine(*bytes, *lineStarts, r, lfOnly, lastLineEnded);
  return scan::splitRawLine(l.text, l.readableEnd, out, maxFields, hadNul);
}

LogStore::LogStore() : m_impl(std::make_shared<Impl>()) {}

// A null pointer is exchanged for an empty Impl, because the accessors dereference m_impl without
// a test.
LogStore::LogStore(std::shared_ptr<const Impl> impl) : m_impl(impl ? std::move(impl) : std::make_shared<Impl>()) {}

int LogStore::rowCount() const { return m_impl->rows(); }

const StoreLayout& LogStore::layout() const { return m_impl->layout; }

bool LogStore::lfOnly() const { return m_impl->lfOnly; }

namespace {

// Field c of row r, trimmed as the field splitter leaves it; false outside the table.
bool fieldSpan(const LogStore::Impl& d, int c, int r, Span& out) {
  // The row is tested before the split, which reads the line's start and the one after it and so
  // needs a valid row.
  if (r < 0 || r >= d.rows() || c < 0 || c >= d.layout.columnCount) return false;
  bool hadNul = false;
  Span fields[kMaxColumns];
  // Only the fields up to the wanted one are asked for: column 3 needs 4.
  d.split(r, fields, c + 1, hadNul);
  out = fields[c];
  return true;
}

}  // namespace

QString LogStore::field(int column, int row) const {
  Span f;
  if (!fieldSpan(*m_impl, column, row, f)) return {};
  QString cell;
  appendCell(cell, f, m_impl->layout.width[column]);
  return cell;
}

QString LogStore::fullField(int column, int row) const {
  Span f;
  return fieldSpan(*m_impl, column, row, f) ? latin1(f) : QString();
}

double LogStore::number(int column, int row) const {
  Span f;
  return fieldSpan(*m_impl, column, row, f) ? scan::number(f) : 0.0;
}

// Only the entries of present columns are written; the rest of out keeps its old content, as does
// all of it for a row outside the table.
int LogStore::rowFields(int row, std::array<QByteArrayView, kMaxColumns>& out) const {
  const Impl& d = *m_impl;
  if (row < 0 || row >= d.rows()) return 0;
  bool hadNul = false;
  Span fields[kMaxColumns];
  d.split(row, fields, d.layout.columnCount, hadNul);
  for (int c = 0; c < d.layout.columnCount; ++c)
    out[c] = QByteArrayView(fields[c].b, static_cast<qsizetype>(fields[c].size()));
  return d.layout.columnCount;
}

namespace {

QString rowText(const LogStore::Impl& d, int row, bool visibleOnly) {
  if (row < 0 || row >= d.rows()) return {};
  const StoreLayout& layout = d.layout;
  bool hadNul = false;
  Span fields[kMaxColumns];
  d.split(row, fields, layout.columnCount, hadNul);
  // Sums the final length first so that the text is allocated once: widths 5 and 3 give 5 + 2 + 3
  // + 2 = 12 characters, the blanks after the last cell included.
  qsizetype length = 0;
  for (int c = 0; c < layout.columnCount; ++c)
    if (!visibleOnly || layout.shown[c]) length += layout.width[c] + 2;
  QString text;
  text.reserve(length);
  for (int c = 0; c < layout.columnCount; ++c) {
    if (visibleOnly && !layout.shown[c]) continue;
    appendCell(text, fields[c], layout.width[c]);
    text += QLatin1StringView("  ");
  }
  return text;
}

}  // namespace

QString LogStore::visibleRow(int row) const { return rowText(*m_impl, row, true); }

QString LogStore::hiddenRow(int row) const { return rowText(*m_impl, row, false); }

QString LogStore::coordinate(int row, char axis) const {
  const int c = axisColumn(m_impl->layout, axis);
  Span f;
  // An unknown axis letter, an absent column and a row out of range all end here.
  if (c < 0 || !fieldSpan(*m_impl, c, row, f)) return QStringLiteral("0");
  if (axis == 'Z') return core::shortestDecimal(core::roundHalfEven(scan::number(f)));
  return degreesText(scan::coordinate(f));
}

double LogStore::longitude(int row) const {
  const CoordinateSeries& lon = longitudes();
  return row >= 0 && row < lon.size() ? lon.at(row) : 0.0;
}

double LogStore::latitude(int row) const {
  const CoordinateSeries& lat = latitudes();
  return row >= 0 && row < lat.size() ? lat.at(row) : 0.0;
}

const CoordinateSeries& LogStore::longitudes() const { return m_impl->lon ? *m_impl->lon : noFixes(); }

const CoordinateSeries& LogStore::latitudes() const { return m_impl->lat ? *m_impl->lat : noFixes(); }

QByteArray LogStore::rawLine(int row) const {
  if (row < 0 || row >= m_impl->rows()) return {};
  const Span s = m_impl->line(row);
  // This constructor copies the bytes, so the result stays valid after the view of the line has
  // gone.
  return QByteArray(s.b, static_cast<qsizetype>(s.size()));
}

QByteArray LogStore::headerBytes() const { return m_impl->header; }

QByteArray LogStore::lineEnd() const { return m_impl->lineEnd; }

const ChannelSeries& LogStore::series(int column) const {
  if (column < 0 || column >= kMaxColumns || !m_impl->series[column]) return noSeries();
  return *m_impl->series[column];
}

QString LogStore::firstLon() const { return m_impl->firstLon; }

QString LogStore::firstLat() const { return m_impl->firstLat; }

const TrackBounds& LogStore::bounds() const { return m_impl->bounds; }

// Copying the Impl copies pointers to the bytes, line starts and series, but the map of replaced
// lines by value. The result has a new identity(), except for a row out of range, which returns
// this same store.
LogStore LogStore::withReplacedLine(int row, const QByteArray& line) const {
  if (row < 0 || row >= m_impl->rows()) return *this;
  auto d = std::make_shared<Impl>(*m_impl);
  // Must come before the split below, which looks in this map first and would otherwise deliver
  // the old line's fields.
  d->replaced[row] = line;
  d->fileBytes = false;

  bool hadNul = false;
  Span fields[kMaxColumns];
  d->split(row, fields, d->layout.columnCount, hadNul);
  // The series are shared with the original store: one gets a copy, sharing all chunks but the
  // row's, only when the row's value changes.
  for (int c = 0; c < d->layout.columnCount; ++c) {
    if (!d->series[c]) continue;
    const float v = static_cast<float>(scan::number(fields[c]));
    // Compares bit patterns because == would never match a NaN with itself, forcing a needless
    // copy, and would treat 0.0 and -0.0 as the same value.
    if (std::bit_cast<std::uint32_t>(d->series[c]->at(row)) != std::bit_cast<std::uint32_t>(v))
      d->series[c] = std::make_shared<const ChannelSeries>(d->series[c]->withValue(row, v));
  }
  // Takes the pointer by reference, so that assigning a patched series changes the new Impl while
  // the original keeps its own.
  auto patch = [&](std::shared_ptr<const CoordinateSeries>& values, int c) {
    if (!values || c < 0) return;
    const double v = scan::coordinate(fields[c]);
    if (std::bit_cast<std::uint64_t>(values->at(row)) != std::bit_cast<std::uint64_t>(v))
      values = std::make_shared<const CoordinateSeries>(values->withValue(row, v));
  };
  patch(d->lon, d->layout.lonColumn);
  patch(d->lat, d->layout.latColumn);
  return LogStore(std::move(d));
}

const FileStamp& LogStore::fileStamp() const { return m_impl->stamp; }

// fileBytes is carried over as it is: a store with replaced lines still counts as differing from
// its packed bytes after it gets a new stamp.
LogStore LogStore::withFileStamp(const FileStamp& stamp) const {
  auto d = std::make_shared<Impl>(*m_impl);
  d->stamp = stamp;
  return LogStore(std::move(d));
}

LogStore LogStore::withAddedColumn(int width, bool shown) const {
  // The old count is also the new column's index: with 7 columns, numbered 0 to 6, the added one
  // is 7 and the count becomes 8.
  const int c = m_impl->layout.columnCount;
  if (c >= kMaxColumns) return *this;
  auto d = std::make_shared<Impl>(*m_impl);
  d->fileBytes = false;
  d->layout.columnCount = c + 1;
  d->layout.width[c] = std::max(width, 0);
  d->layout.shown[c] = shown;
  // No float series is built for the added column, so series() returns the empty one for it even
  // when it is shown.
  d->layout.series[c] = false;
  return LogStore(std::move(d));
}

}  // namespace logdata
