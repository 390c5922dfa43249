#include "log_loader.h"

#include "coordinate_reader.h"
#include "load_messages.h"
#include "log_store_impl.h"
#include "parallel_runs.h"
#include "read_at.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <climits>

namespace logdata {

namespace {

using scan::Span;
constexpr int kProgressBlock = 1 << 16;  // rows between progress calls
static_assert(kProgressBlock % kSeriesChunkRows == 0, "progress blocks are runs of whole series chunks");
constexpr int kRowsPerThreadMinimum = 1 << 15;  // smaller logs are not worth splitting
constexpr int kMaxRows = INT_MAX - 1;           // rows are indexed with 32-bit integers

LoadResult failure(LoadError error, const QString& text) {
  LoadResult result;
  result.error = error;
  result.errorText = text;
  return result;
}

// Statistics of a run of rows; runs are merged in file order.
struct RunStats {
  std::array<double, kMaxColumns> maxValue{}, minValue{};
  std::array<int, kMaxColumns> maxRow{}, minRow{};
  bool anyRow = false;
  int firstLonRow = -1, firstLatRow = -1;
  double firstLon = 0, firstLat = 0;
  double minLon = 0, maxLon = 0, minLat = 0, maxLat = 0;
  std::vector<LoadWarning> warnings;
  qint64 warningCount = 0;

  void warn(LoadWarning::Kind kind, qint64 line) {
    if (++warningCount <= LoadResult::kMaxWarnings) warnings.push_back({kind, line});
  }
};

// Where the rows' bytes are parsed from: the caller's bytes, the file read again (faster than
// unpacking; checked against its stamp afterwards), or else the packed bytes.
struct RowSource {
  const QByteArray* memory = nullptr;
  QString path;
};

struct RowJob {
  const PackedBytes* bytes = nullptr;
  RowSource source;
  mutable std::atomic<bool> sourceFailed{false};  // the file could no longer be read as it was
  const std::vector<qint64>* starts = nullptr;
  bool lfOnly = false;
  bool lastLineEnded = false;
  qint64 firstLineNumber = 0;  // 1-based file line of row 0
  StoreLayout layout;
  std::array<int, kMaxColumns> seriesColumns{};
  int seriesCount = 0;
  std::array<ChannelSeries*, kMaxColumns> series{};
  CoordinateSeries* lon = nullptr;
  CoordinateSeries* lat = nullptr;
  bool countWarnings = true;  // off when only further columns of known rows are parsed
};

// The values of one series chunk's rows as parsed, before they go into the series. A run of
// rows parsed starts at a chunk's first row and ends at a chunk's last row (or the last row):
// each chunk is encoded once, when its last row is parsed.
struct ChunkValues {
  static constexpr auto kRows = static_cast<std::size_t>(kSeriesChunkRows);
  // The buffers are the thread's own, kept from run to run: fresh pages for every run of rows
  // cost more than filling them.
  explicit ChunkValues(const RowJob& job) : values(t_values), lats(t_lats), lons(t_lons) {
    values.resize(static_cast<std::size_t>(job.seriesCount) * kRows);
    lats.resize(job.lat ? kRows : 0);
    lons.resize(job.lon ? kRows : 0);
  }

  // Row r's place in its chunk.
  static std::size_t placeOf(int r) { return static_cast<std::size_t>(r & (kSeriesChunkRows - 1)); }
  float& value(int k, std::size_t j) { return values[static_cast<std::size_t>(k) * kRows + j]; }

  // Encodes the first n rows into chunk `chunk` of the job's series.
  void store(const RowJob& job, int chunk, std::size_t n) const {
    if (job.lat) job.lat->setChunk(chunk, std::span<const double>(lats.data(), n));
    if (job.lon) job.lon->setChunk(chunk, std::span<const double>(lons.data(), n));
    for (int k = 0; k < job.seriesCount; ++k)
      job.series[job.seriesColumns[k]]->setChunk(chunk, std::span<const float>(values.data() + k * kRows, n));
  }

  std::vector<float>& values;  // kRows for each drawn column, in the job's order
  std::vector<double>& lats;
  std::vector<double>& lons;

 private:
  static thread_local std::vector<float> t_values;
  static thread_local std::vector<double> t_lats, t_lons;
};

thread_local std::vector<float> ChunkValues::t_values;
thread_local std::vector<double> ChunkValues::t_lats, ChunkValues::t_lons;

// One position of the track: the first non-zero value and the box of the non-zero ones.
inline void trackFix(double v, int r, int& firstRow, double& first, double& lo, double& hi) {
  if (v == 0.0) return;
  if (firstRow < 0) {
    firstRow = r;
    first = lo = hi = v;
  } else {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
}

// The lines of a run of rows from the job's source. Lines read from the file come a window of
// rows at a time, so a thread holds a few hundred kilobytes of them at most.
class RowLines {
 public:
  RowLines(const RowJob& job, int to) : m_job(job), m_to(to) {
    if (!job.source.path.isEmpty() && !job.sourceFailed) {
      m_file.setFileName(job.source.path);
      m_fromFile = m_file.open(QIODevice::ReadOnly);
      if (!m_fromFile) job.sourceFailed = true;
    }
  }

  StoredLine line(int r) {
    const std::vector<qint64>& starts = *m_job.starts;
    const bool ended = lineEnded(starts, r, m_job.lastLineEnded);
    if (const QByteArray* memory = m_job.source.memory) {
      const char* data = memory->constData();
      return lineContent(data + starts[r], starts[r + 1] - starts[r], data + memory->size(), ended, m_job.lfOnly);
    }
    // After a failed read the rows are parsed again from the packed bytes: these need only be safe.
    if (!m_fromFile) return storedLine(*m_job.bytes, starts, r, m_job.lfOnly, m_job.lastLineEnded);
    if (starts[r] < m_from || starts[r + 1] > m_end) fill(r);
    std::vector<char>& window = t_window;
    const char* data = window.data() + (starts[r] - m_from);
    return lineContent(data, starts[r + 1] - starts[r], window.data() + window.size(), ended, m_job.lfOnly);
  }

 private:
  static constexpr qint64 kWindow = 256 << 10;

  // Reads the lines from row r on that fit the window (r's own line at least).
  void fill(int r) {
    const std::vector<qint64>& starts = *m_job.starts;
    const auto first = starts.begin() + r + 1;
    const auto last = starts.begin() + m_to;
    auto end = std::upper_bound(first, last, starts[r] + kWindow);
    if (end != first) --end;
    m_from = starts[r];
    m_end = *end;
    // The thread's window is kept from run to run: fresh pages for every run cost more than the reading.
    std::vector<char>& window = t_window;
    window.resize(static_cast<std::size_t>(m_end - m_from + PackedBytes::kReadSlack));
    std::fill(window.end() - PackedBytes::kReadSlack, window.end(), '\0');
    // A short read: the file shrank, and its stamp tells the rest.
    if (readAt(m_file, m_from, window.data(), m_end - m_from) < m_end - m_from) m_job.sourceFailed = true;
  }

  const RowJob& m_job;
  int m_to = 0;
  QFile m_file;
  bool m_fromFile = false;
  static thread_local std::vector<char> t_window;
  qint64 m_from = 0, m_end = 0;  // the file bytes in the window
};

thread_local std::vector<char> RowLines::t_window;

void parseRows(const RowJob& job, int from, int to, RunStats& stats) {
  ChunkValues chunk(job);
  const StoreLayout& layout = job.layout;
  Span fields[kMaxColumns];
  RowLines lines(job, to);
  for (int r = from; r < to; ++r) {
    bool hadNul = false;
    const StoredLine line = lines.line(r);
    const bool extra = scan::splitRawLine(line.text, line.readableEnd, fields, layout.columnCount, hadNul);
    if (job.countWarnings) {
      if (hadNul) stats.warn(LoadWarning::Kind::NulByte, job.firstLineNumber + r);
      if (extra) stats.warn(LoadWarning::Kind::ExtraFields, job.firstLineNumber + r);
    }

    const std::size_t j = ChunkValues::placeOf(r);
    if (job.lat) {
      const double v = scan::coordinate(fields[layout.latColumn]);
      chunk.lats[j] = v;
      trackFix(v, r, stats.firstLatRow, stats.firstLat, stats.minLat, stats.maxLat);
    }
    if (job.lon) {
      const double v = scan::coordinate(fields[layout.lonColumn]);
      chunk.lons[j] = v;
      trackFix(v, r, stats.firstLonRow, stats.firstLon, stats.minLon, stats.maxLon);
    }
    for (int k = 0; k < job.seriesCount; ++k) {
      const int c = job.seriesColumns[k];
      const double v = scan::number(fields[c]);
      chunk.value(k, j) = static_cast<float>(v);
      // The first row sets both; later rows replace them only when strictly beyond.
      if (!stats.anyRow || stats.maxValue[c] < v) {
        stats.maxValue[c] = v;
        stats.maxRow[c] = r;
      }
      if (!stats.anyRow || stats.minValue[c] > v) {
        stats.minValue[c] = v;
        stats.minRow[c] = r;
      }
    }
    stats.anyRow = true;
    if (j + 1 == ChunkValues::kRows || r + 1 == to) chunk.store(job, r >> kSeriesChunkShift, j + 1);
  }
}

// Folds a later run into an earlier one, keeping the first row of equal extremes.
void merge(RunStats& into, const RunStats& later, const RowJob& job) {
  if (!later.anyRow) return;
  for (int k = 0; k < job.seriesCount; ++k) {
    const int c = job.seriesColumns[k];
    if (!into.anyRow || into.maxValue[c] < later.maxValue[c]) {
      into.maxValue[c] = later.maxValue[c];
      into.maxRow[c] = later.maxRow[c];
    }
    if (!into.anyRow || into.minValue[c] > later.minValue[c]) {
      into.minValue[c] = later.minValue[c];
      into.minRow[c] = later.minRow[c];
    }
  }
  into.anyRow = true;
  auto mergeFix = [](int& firstRow, double& first, double& lo, double& hi, int laterRow, double laterFirst,
                     double laterLo, double laterHi) {
    if (laterRow < 0) return;
    if (firstRow < 0) {
      firstRow = laterRow;
      first = laterFirst;
      lo = laterLo;
      hi = laterHi;
    } else {
      lo = std::min(lo, laterLo);
      hi = std::max(hi, laterHi);
    }
  };
  mergeFix(into.firstLonRow, into.firstLon, into.minLon, into.maxLon, later.firstLonRow, later.firstLon, later.minLon,
           later.maxLon);
  mergeFix(into.firstLatRow, into.firstLat, into.minLat, into.maxLat, later.firstLatRow, later.firstLat, later.minLat,
           later.maxLat);
  for (const LoadWarning& w : later.warnings)
    if (into.warnings.size() < static_cast<std::size_t>(LoadResult::kMaxWarnings)) into.warnings.push_back(w);
  into.warningCount += later.warningCount;
}

constexpr int kChunksPerThread = 8;

int wantedThreads(const LoadOptions& options) { return options.threads > 0 ? options.threads : coreCount(); }

// Threads for `bytes` of work: the options' count (0: one per core), none below kBytesPerThread.
constexpr qint64 kBytesPerThread = 4 << 20;
int byteThreads(const LoadOptions& options, qint64 bytes) {
  return static_cast<int>(
      std::clamp<qint64>(std::min<qint64>(wantedThreads(options), bytes / kBytesPerThread), 1, 256));
}

// Runs the row parse; false when the progress callback cancelled it.
bool parseAll(const RowJob& job, int rows, const LoadOptions& options, RunStats& stats) {
  const int threads = std::clamp(std::min(wantedThreads(options), rows / kRowsPerThreadMinimum), 1, 256);
  if (threads == 1) {
    for (int from = 0; from < rows; from += kProgressBlock) {
      if (options.progress && !options.progress(static_cast<int>(qint64(from) * 100 / rows))) return false;
      parseRows(job, from, std::min(rows, from + kProgressBlock), stats);
    }
  } else {
    if (options.progress && !options.progress(0)) return false;
    // Each chunk of the rows is a run of whole series chunks.
    const int units = seriesChunkCount(rows);
    const int chunks = std::clamp(std::min(threads * kChunksPerThread, units), 1, 4096);
    auto unitStart = [&](int k) {
      return static_cast<int>(std::min<qint64>(qint64(units) * k / chunks * kSeriesChunkRows, rows));
    };
    std::vector<RunStats> runs(static_cast<std::size_t>(chunks));
    runChunks(chunks, threads, [&](int k) {
      const int from = unitStart(k);
      const int to = unitStart(k + 1);
      parseRows(job, from, to, runs[static_cast<std::size_t>(k)]);
    });
    for (const RunStats& run : runs) merge(stats, run, job);
  }
  if (options.progress && !options.progress(100)) return false;
  return true;
}

// Start of every line from `begin` on (every line is a row, also an empty one), then the
// file size. A line starts at `begin` and after every line end. The packing noted where LFs are:
// those are the line starts of a file of LF or of CR LF lines; other files have their packed
// blocks searched side by side.
std::shared_ptr<std::vector<qint64>> indexLines(PackedBytes::Packing& packing, qint64 begin, bool lfOnly,
                                                bool& lastLineEnded, const LoadOptions& options) {
  auto starts = std::make_shared<std::vector<qint64>>();
  const PackedBytes& bytes = *packing.bytes;
  const qint64 size = bytes.size();
  lastLineEnded = false;
  if (begin >= size) {
    starts->push_back(size);
    return starts;
  }
  std::vector<std::vector<qint64>> found;
  qint64 lastStop = -1;  // the last line end's (first) byte
  if (!packing.lines.empty() && (lfOnly || packing.crLfPairs())) {
    found.resize(packing.lines.size());
    runChunks(int(found.size()), byteThreads(options, size - begin), [&](int k) {
      std::vector<std::uint16_t>& lfs = packing.lines[std::size_t(k)].lfs;
      std::vector<qint64>& out = found[std::size_t(k)];
      const qint64 blockStart = qint64(k) * PackedBytes::kBlockBytes;
      out.reserve(lfs.size());
      for (const std::uint16_t lf : lfs) {
        const qint64 next = blockStart + lf + 1;
        if (next > begin && next < size) out.push_back(next);
      }
      std::vector<std::uint16_t>().swap(lfs);
    });
    if (bytes.view(size - 1, size).data[0] == '\n') lastStop = size - 1;
  } else {
    const char stop = lfOnly ? '\n' : '\r';
    constexpr qint64 kBlock = PackedBytes::kBlockBytes;
    const qint64 firstBlock = begin / kBlock;
    const int slices = static_cast<int>((size - 1) / kBlock - firstBlock + 1);
    found.resize(static_cast<std::size_t>(slices));
    std::vector<qint64> lastEnd(static_cast<std::size_t>(slices), -1);
    runChunks(slices, byteThreads(options, size - begin), [&](int t) {
      const qint64 from = std::max(begin, (firstBlock + t) * kBlock);
      const qint64 to = std::min(size, (firstBlock + t + 1) * kBlock);
      const char* data = bytes.view(from, to).data;
      std::vector<qint64>& out = found[static_cast<std::size_t>(t)];
      for (const char* p = data; const char* q = static_cast<const char*>(
                                     std::memchr(p, stop, static_cast<std::size_t>(to - from - (p - data))));
           p = q + 1) {
        const qint64 end = from + (q - data);
        qint64 next = end + 1;
        // A CR LF may be split between two blocks.
        if (!lfOnly && next < size && (next < to ? data[next - from] : bytes.view(next, next + 1).data[0]) == '\n')
          ++next;
        if (next < size) out.push_back(next);
        lastEnd[static_cast<std::size_t>(t)] = end;
      }
    });
    lastStop = *std::max_element(lastEnd.begin(), lastEnd.end());
  }
  packing.lines.clear();
  std::size_t lines = 1;
  for (const std::vector<qint64>& f : found) lines += f.size();
  starts->reserve(std::min<std::size_t>(lines, static_cast<std::size_t>(kMaxRows) + 1) + 1);
  starts->push_back(begin);
  for (std::vector<qint64>& f : found) {
    const std::size_t room =
        static_cast<std::size_t>(kMaxRows) + 1 - std::min(starts->size(), static_cast<std::size_t>(kMaxRows) + 1);
    starts->insert(starts->end(), f.begin(), f.begin() + static_cast<std::ptrdiff_t>(std::min(room, f.size())));
    std::vector<qint64>().swap(f);
  }
  if (lines > static_cast<std::size_t>(kMaxRows)) {
    // Rows past the limit are left out; the start of the first of them ends the last row kept.
    starts->resize(static_cast<std::size_t>(kMaxRows) + 1);
    lastLineEnded = true;
    return starts;
  }
  lastLineEnded = lastStop >= starts->back();
  starts->push_back(size);
  return starts;
}

// Whether the first lines a header is searched in all end before `n`: a longer start of the file
// then finds the same. A line end at the very end may still be a CR before an LF.
bool headerSearchSettled(const char* data, qint64 n, bool lfOnly) {
  const char* p = data;
  for (int i = 0; i < scan::kHeaderSearchLines; ++i) {
    const char* next = nullptr;
    bool ended = false;
    if (p >= data + n) return false;
    scan::lineAt(p, data + n, lfOnly, next, ended);
    if (!ended || next >= data + n) return false;
    p = next;
  }
  return true;
}

// Whether the first `n` bytes of a file find the header the whole file finds.
bool headerSettled(const scan::Header& header, const char* data, qint64 n, bool lfOnly) {
  return header.found ? header.dataStart < n : headerSearchSettled(data, n, lfOnly);
}

// The header as scan::findHeader finds it in the whole file, read from as few of its first
// bytes as settle it; its text is copied into `line`, which it then points into.
scan::Header headerOf(const PackedBytes& bytes, bool lfOnly, QByteArray& line) {
  scan::Header header;
  for (qint64 n = std::min(bytes.size(), PackedBytes::kBlockBytes);; n = std::min(bytes.size(), 2 * n)) {
    const char* data = bytes.view(0, n).data;
    header = scan::findHeader(data, n, lfOnly);
    if (n == bytes.size() || headerSettled(header, data, n, lfOnly)) {
      line = QByteArray(header.text.b, static_cast<qsizetype>(header.text.size()));
      header.text = {line.constData(), line.constData() + line.size()};
      return header;
    }
  }
}

// Date and Time keep one format through a log: one written with four-digit years ("12/06/2019")
// or with fractions of seconds gets columns as wide as its fields (first and last row), where the
// designed widths would cut them. Only a field that reads as a date or a time counts: a damaged
// row leaves the designed width.
struct ClockChannel {
  const char* name;
  const char* pattern;
};
constexpr ClockChannel kClockChannels[] = {
    {"Date", R"(\d{1,4}[/.-]\d{1,2}[/.-]\d{1,4})"},
    {"Time", R"(\d{1,2}:\d{2}:\d{2}([.,]\d{1,3})?)"},
};

const char* clockPattern(const QString& name) {
  for (const ClockChannel& channel : kClockChannels)
    if (name == QLatin1String(channel.name)) return channel.pattern;
  return nullptr;
}

void fitClockColumns(ColumnTable& table, StoreLayout& layout, const LogStore& store) {
  if (store.rowCount() == 0) return;
  for (int c = 0; c < layout.columnCount; ++c) {
    const char* pattern = clockPattern(table[c].name);
    if (!pattern) continue;
    // Made here, not shared: loads run on several threads.
    const QRegularExpression clock(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
    for (int row : {0, store.rowCount() - 1}) {
      const QString field = store.fullField(c, row).trimmed();
      if (field.size() <= layout.width[c] || !clock.match(field).hasMatch()) continue;
      layout.width[c] = static_cast<int>(field.size());
      table[c].width = layout.width[c];
    }
  }
}

// Parses `bytes` into a store. `reuse`, when given, is a store of the very same bytes: what does
// not depend on the column filters (line index, track, warnings) and the series of columns that
// were already drawn are taken over from it, and only newly drawn columns are parsed. The rest
// of it is let go before any new series is allocated.
LoadResult parseBytes(PackedBytes::Packing packing, const RowSource& source, ColumnTable& table,
                      const QString& fileName, const LoadOptions& options, std::shared_ptr<const LogStore::Impl> reuse,
                      const FileStamp& stamp) {
  const std::shared_ptr<const PackedBytes> bytes = packing.bytes;
  const bool lfOnly = reuse ? reuse->lfOnly : !bytes->anyCr();
  QByteArray headerLine;
  const scan::Header header = headerOf(*bytes, lfOnly, headerLine);
  if (!header.found) {
    return failure(LoadError::NoHeader, loadErrorText(LoadError::NoHeader, fileName));
  }

  ColumnTable built = table;
  const QString headerText = QString::fromLatin1(header.text.b, static_cast<qsizetype>(header.text.size()));
  built.build(headerText, options.columns);

  auto impl = std::make_shared<LogStore::Impl>();
  impl->bytes = bytes;
  impl->header = bytes->copy(0, header.dataStart);
  impl->lfOnly = lfOnly;
  impl->lineEnd = header.lineEnd;
  impl->layout = StoreLayout::from(built);
  impl->stamp = stamp;

  if (reuse) {
    // Only the filters may differ between two tables of one header; anything else is a new parse.
    StoreLayout old = reuse->layout;
    old.shown = impl->layout.shown;
    old.series = impl->layout.series;
    old.width = impl->layout.width;  // the clock columns the old rows widened are widened again below
    if (!(old == impl->layout) || reuse->header.size() != header.dataStart) reuse.reset();
  }

  RunStats stats;
  qint64 cutLine = 0;
  RowJob job;
  job.bytes = bytes.get();
  job.source = source;
  job.lfOnly = lfOnly;
  job.firstLineNumber = header.lineIndex + 2;
  job.layout = impl->layout;
  std::array<std::shared_ptr<const ChannelSeries>, kMaxColumns> series;
  std::array<std::shared_ptr<ChannelSeries>, kMaxColumns> fresh;
  std::shared_ptr<CoordinateSeries> lon, lat;
  std::shared_ptr<const std::vector<qint64>> starts;
  int rows = 0;
  const bool reused = reuse != nullptr;

  if (reused) {
    starts = reuse->lineStarts;
    impl->lastLineEnded = reuse->lastLineEnded;
    rows = reuse->rows();
    impl->lon = reuse->lon;
    impl->lat = reuse->lat;
    impl->firstLon = reuse->firstLon;
    impl->firstLat = reuse->firstLat;
    impl->bounds = reuse->bounds;
    stats.anyRow = reuse->anyRow;
    stats.warnings = reuse->warnings;
    stats.warningCount = reuse->warningCount;
    job.countWarnings = false;
    for (int c = 0; c < job.layout.columnCount; ++c) {
      if (!job.layout.series[c]) continue;
      if (reuse->layout.series[c] && reuse->series[c]) {
        series[c] = reuse->series[c];
        stats.maxRow[c] = reuse->maxRow[c];
        stats.minRow[c] = reuse->minRow[c];
      } else {
        job.seriesColumns[job.seriesCount++] = c;
      }
    }
    reuse.reset();  // the columns no longer drawn go now, before new ones are allocated
  } else {
    Span probe[kMaxColumns + 1];
    bool hadNul = false;
    if (scan::splitLine(scan::splitterLine(header.text, hadNul), probe, kMaxColumns))
      stats.warn(LoadWarning::Kind::LongHeader, header.lineIndex + 1);
    bool lastLineEnded = false;
    auto indexed = indexLines(packing, header.dataStart, lfOnly, lastLineEnded, options);
    // A recorder switched off while writing leaves a last line without line end and short of
    // fields: its cut numbers ("14" of "1407") would read as values, so the row is left out.
    if (!lastLineEnded && indexed->size() >= 2) {
      const int last = static_cast<int>(indexed->size()) - 2;
      const Span line = storedLine(*bytes, *indexed, last, lfOnly, false).text;
      if (std::count(line.b, line.e, ',') < std::count(header.text.b, header.text.e, ',')) {
        indexed->pop_back();  // the cut line's start now ends the rows before it
        lastLineEnded = true;
        cutLine = header.lineIndex + 2 + last;
      }
    }
    impl->lastLineEnded = lastLineEnded;
    starts = std::move(indexed);
    rows = static_cast<int>(starts->size()) - 1;
    for (int c = 0; c < job.layout.columnCount; ++c)
      if (job.layout.series[c]) job.seriesColumns[job.seriesCount++] = c;
  }
  job.starts = starts.get();
  job.lastLineEnded = impl->lastLineEnded;
  {
    // Empty series: the parse encodes their chunks as it reads the rows.
    for (int k = 0; k < job.seriesCount; ++k) {
      const int c = job.seriesColumns[k];
      fresh[c] = std::make_shared<ChannelSeries>(rows);
      job.series[c] = fresh[c].get();
    }
    if (!reused && job.layout.lonColumn >= 0) {
      lon = std::make_shared<CoordinateSeries>(rows);
      job.lon = lon.get();
    }
    if (!reused && job.layout.latColumn >= 0) {
      lat = std::make_shared<CoordinateSeries>(rows);
      job.lat = lat.get();
    }
  }

  // With nothing new to parse (a zoom, colours, hidden columns) the rows are not visited at all.
  const bool parse = job.seriesCount > 0 || job.lon || job.lat || job.countWarnings;
  RunStats parsed;
  bool parsedAll = !parse || parseAll(job, rows, options, parsed);
  if (parsedAll && parse && !job.source.path.isEmpty() && (job.sourceFailed || !stamp.matches(job.source.path))) {
    // The file changed after it was packed: the rows are those of the packed bytes.
    job.source = {};
    parsed = RunStats();
    parsedAll = parseAll(job, rows, options, parsed);
  }
  if (!parsedAll) {
    return failure(LoadError::Cancelled, loadErrorText(LoadError::Cancelled, fileName));
  }
  if (parse) {
    for (int k = 0; k < job.seriesCount; ++k) {
      const int c = job.seriesColumns[k];
      stats.maxRow[c] = parsed.maxRow[c];
      stats.minRow[c] = parsed.minRow[c];
      series[c] = std::move(fresh[c]);
    }
    stats.anyRow = stats.anyRow || parsed.anyRow;
    if (job.countWarnings) {
      stats.warnings.insert(stats.warnings.end(), parsed.warnings.begin(), parsed.warnings.end());
      if (stats.warnings.size() > static_cast<std::size_t>(LoadResult::kMaxWarnings))
        stats.warnings.resize(LoadResult::kMaxWarnings);
      stats.warningCount += parsed.warningCount;
    }
  }

  if (cutLine > 0) stats.warn(LoadWarning::Kind::CutLastRow, cutLine);  // after the rows: file order
  impl->lineStarts = std::move(starts);
  for (int c = 0; c < kMaxColumns; ++c) impl->series[c] = std::move(series[c]);
  if (lon || lat) {
    impl->lon = std::move(lon);
    impl->lat = std::move(lat);
    if (parsed.firstLonRow >= 0) impl->firstLon = degreesText(parsed.firstLon);
    if (parsed.firstLatRow >= 0) impl->firstLat = degreesText(parsed.firstLat);
    impl->bounds = {parsed.minLon, parsed.maxLon, parsed.minLat, parsed.maxLat,
                    parsed.firstLonRow >= 0 && parsed.firstLatRow >= 0};
  }
  impl->anyRow = stats.anyRow;
  impl->maxRow = stats.maxRow;
  impl->minRow = stats.minRow;
  impl->warnings = stats.warnings;
  impl->warningCount = stats.warningCount;

  LogStore store(impl);
  fitClockColumns(built, impl->layout, store);
  if (stats.anyRow) {
    for (int c = 0; c < job.layout.columnCount; ++c) {
      if (!job.layout.series[c]) continue;
      built[c].maximum = store.fullField(c, stats.maxRow[c]);
      built[c].minimum = store.fullField(c, stats.minRow[c]);
    }
  }
  table = built;

  LoadResult result;
  result.ok = true;
  result.rowCount = rows;
  result.warnings = std::move(stats.warnings);
  result.warningCount = stats.warningCount;
  result.store = std::move(store);
  return result;
}

}  // namespace

QString LoadWarning::text() const { return warningText(kind, line); }

LogBytes readLogBytes(const QString& path) {
  LogBytes out;
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile()) {
    out.error = LoadError::Missing;
    return out;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    out.error = LoadError::Unreadable;
    out.reason = file.errorString();
    return out;
  }
  QByteArray bytes(file.size(), Qt::Uninitialized);
  const qint64 done = readAt(file, 0, bytes.data(), bytes.size());
  if (done < 0) {
    out.error = LoadError::Unreadable;
    out.reason = file.errorString();
    return out;
  }
  bytes.truncate(done);
  if (file.bytesAvailable() > 0 || !file.atEnd()) bytes += file.readAll();  // the file grew meanwhile
  out.bytes = std::move(bytes);
  return out;
}

LoadResult loadLog(const QString& path, ColumnTable& table, const LoadOptions& options) {
  const QString shownName = QDir::toNativeSeparators(path);
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile())
    return failure(LoadError::Missing, loadErrorText(LoadError::Missing, shownName));
  // Taken before the read: a file changed during the read then no longer matches its rows.
  const FileStamp stamp = FileStamp::of(path);
  PackedBytes::Packing read = PackedBytes::packFile(path, byteThreads(options, info.size()));
  if (!read.bytes) return failure(LoadError::Unreadable, loadErrorText(LoadError::Unreadable, shownName, read.reason));
  return parseBytes(std::move(read), RowSource{nullptr, path}, table, shownName, options, nullptr, stamp);
}

LoadResult checkLog(const QString& path) {
  const QString shownName = QDir::toNativeSeparators(path);
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile())
    return failure(LoadError::Missing, loadErrorText(LoadError::Missing, shownName));
  QFile file(path);
  const auto unreadable = [&] {
    return failure(LoadError::Unreadable, loadErrorText(LoadError::Unreadable, shownName, file.errorString()));
  };
  if (!file.open(QIODevice::ReadOnly)) return unreadable();
  const auto hasCr = [](const QByteArray& b) {
    return std::memchr(b.constData(), '\r', static_cast<std::size_t>(b.size())) != nullptr;
  };
  // The start of the file, grown until it settles the header search under the line ends known so
  // far: a CR anywhere in the file makes CR the line end.
  QByteArray head;
  bool anyCr = false;
  for (qint64 want = PackedBytes::kBlockBytes;; want *= 2) {
    const QByteArray more = file.read(want - head.size());
    if (more.isEmpty() && file.error() != QFileDevice::NoError) return unreadable();
    anyCr = anyCr || hasCr(more);
    head += more;
    if (more.isEmpty() || file.atEnd()) break;
    const scan::Header header = scan::findHeader(head.constData(), head.size(), !anyCr);
    if (headerSettled(header, head.constData(), head.size(), !anyCr)) break;
  }
  bool lfOnly = !anyCr;
  constexpr qint64 kScanBytes = 1 << 20;
  while (lfOnly && !file.atEnd()) {
    const QByteArray more = file.read(kScanBytes);
    if (more.isEmpty() && file.error() != QFileDevice::NoError) return unreadable();
    if (more.isEmpty()) break;
    lfOnly = !hasCr(more);
  }
  if (!anyCr && !lfOnly) {
    // A CR after a start without any: the lines of that start end elsewhere, so the search runs
    // over the whole file.
    const LogBytes whole = readLogBytes(path);
    if (whole.error != LoadError::None)
      return failure(whole.error, loadErrorText(whole.error, shownName, whole.reason));
    head = whole.bytes;
  }
  if (!scan::findHeader(head.constData(), head.size(), lfOnly).found)
    return failure(LoadError::NoHeader, loadErrorText(LoadError::NoHeader, shownName));
  LoadResult fits;
  fits.ok = true;
  return fits;
}

LoadResult loadLogBytes(const QByteArray& bytes, ColumnTable& table, const QString& fileName,
                        const LoadOptions& options) {
  return parseBytes(PackedBytes::pack(bytes, byteThreads(options, bytes.size())), RowSource{&bytes, {}}, table,
                    fileName, options, nullptr, {});
}

LoadResult reloadLog(const QString& path, LogStore previous, ColumnTable& table, const LoadOptions& options) {
  std::shared_ptr<const LogStore::Impl> held = LogStoreAccess::impl(previous);
  previous = LogStore();
  if (!held->fileBytes || !held->stamp.matches(path)) {
    held.reset();  // the old rows go before the new ones are read
    return loadLog(path, table, options);
  }
  PackedBytes::Packing packed;
  packed.bytes = held->bytes;
  const FileStamp stamp = held->stamp;
  return parseBytes(std::move(packed), RowSource{}, table, QDir::toNativeSeparators(path), options, std::move(held),
                    stamp);
}

}  // namespace logdata
