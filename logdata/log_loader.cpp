#include "log_loader.h"

#include "coordinate_reader.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "load_messages.h"
#include "log_store_impl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <climits>
#include <thread>

namespace logdata {

namespace {

using scan::Span;
constexpr int kProgressBlock = 1 << 16;         // rows between progress calls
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

struct RowJob {
  const char* data = nullptr;
  const char* dataEnd = nullptr;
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
  explicit ChunkValues(const RowJob& job)
      : values(static_cast<std::size_t>(job.seriesCount) * kRows), lats(job.lat ? kRows : 0), lons(job.lon ? kRows : 0) {}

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

  std::vector<float> values;  // kRows for each drawn column, in the job's order
  std::vector<double> lats, lons;
};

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

void parseRows(const RowJob& job, int from, int to, RunStats& stats) {
  ChunkValues chunk(job);
  const StoreLayout& layout = job.layout;
  Span fields[kMaxColumns];
  for (int r = from; r < to; ++r) {
    bool hadNul = false;
    const bool extra = scan::splitRawLine(storedLine(job.data, *job.starts, r, job.lfOnly, job.lastLineEnded),
                                          job.dataEnd, fields, layout.columnCount, hadNul);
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
  mergeFix(into.firstLonRow, into.firstLon, into.minLon, into.maxLon, later.firstLonRow, later.firstLon,
           later.minLon, later.maxLon);
  mergeFix(into.firstLatRow, into.firstLat, into.minLat, into.maxLat, later.firstLatRow, later.firstLat,
           later.minLat, later.maxLat);
  for (const LoadWarning& w : later.warnings)
    if (into.warnings.size() < static_cast<std::size_t>(LoadResult::kMaxWarnings)) into.warnings.push_back(w);
  into.warningCount += later.warningCount;
}

// Runs job(0..count-1) on `count` threads (the calling one included) and waits for all.
template <typename Job>
void runParallel(int count, const Job& job) {
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(std::max(count - 1, 0)));
  for (int t = 1; t < count; ++t) workers.emplace_back([&job, t] { job(t); });
  job(0);
  for (std::thread& w : workers) w.join();
}

// Runs job(0..chunks-1) on up to `threads` threads, each taking the next chunk not yet taken:
// a core busy with another program then holds up the load by one chunk, not by a share.
template <typename Job>
void runChunks(int chunks, int threads, const Job& job) {
  std::atomic<int> next{0};
  runParallel(std::clamp(std::min(threads, chunks), 1, 256), [&](int) {
    for (int k = next.fetch_add(1, std::memory_order_relaxed); k < chunks; k = next.fetch_add(1, std::memory_order_relaxed))
      job(k);
  });
}

constexpr int kChunksPerThread = 8;

int wantedThreads(const LoadOptions& options) {
  return options.threads > 0 ? options.threads : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Threads for `bytes` of work: the options' count (0: one per core), none below kBytesPerThread.
constexpr qint64 kBytesPerThread = 4 << 20;
int byteThreads(const LoadOptions& options, qint64 bytes) {
  return static_cast<int>(std::clamp<qint64>(std::min<qint64>(wantedThreads(options), bytes / kBytesPerThread), 1, 256));
}
// Chunks of at least a megabyte for `bytes` of work on `threads` threads.
int byteChunks(int threads, qint64 bytes) {
  return static_cast<int>(std::clamp<qint64>(std::min<qint64>(qint64(threads) * kChunksPerThread, bytes >> 20), 1, 4096));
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
// file size. A line starts at `begin` and after every line end. On several threads the line
// ends of slices of the bytes are counted first, then each slice writes its starts in place.
std::shared_ptr<std::vector<qint64>> indexLines(const char* data, qint64 begin, qint64 size, bool lfOnly,
                                                bool& lastLineEnded, const LoadOptions& options) {
  auto starts = std::make_shared<std::vector<qint64>>();
  lastLineEnded = false;
  if (begin >= size) {
    starts->push_back(size);
    return starts;
  }
  const char stop = lfOnly ? '\n' : '\r';
  // Calls found(q, next) for every line end q in the slice, next being where the following
  // line starts (size when the end closes the file).
  auto scanSlice = [&](qint64 from, qint64 to, auto&& found) {
    const char* p = data + from;
    const char* e = data + to;
    while (const char* q = static_cast<const char*>(std::memchr(p, stop, static_cast<std::size_t>(e - p)))) {
      const char* next = q + 1;
      if (!lfOnly && next < data + size && *next == '\n') ++next;
      found(q - data, next - data);
      p = q + 1;
    }
  };
  const int threads = byteThreads(options, size - begin);
  const int slices = threads == 1 ? 1 : byteChunks(threads, size - begin);
  auto sliceBegin = [&](int t) { return begin + (size - begin) * t / slices; };
  std::vector<qint64> lastEnd(static_cast<std::size_t>(slices), -1);

  if (slices == 1) {
    // Room for the starts, from the length of the first lines.
    qint64 sampled = 0;
    const char* q = data + begin;
    for (; sampled < 64 && q < data + size; ++sampled) {
      const char* next = nullptr;
      bool ended = false;
      scan::lineAt(q, data + size, lfOnly, next, ended);
      q = next;
    }
    starts->reserve(static_cast<std::size_t>((size - begin) * sampled / std::max<qint64>(q - (data + begin), 1) * 21 / 20 + 16));
    starts->push_back(begin);
    scanSlice(begin, size, [&](qint64 end, qint64 next) {
      if (next < size) starts->push_back(next);
      lastEnd[0] = end;
    });
  } else {
    std::vector<qint64> counts(static_cast<std::size_t>(slices), 0);
    runChunks(slices, threads, [&](int t) {
      qint64 n = 0;
      scanSlice(sliceBegin(t), sliceBegin(t + 1), [&](qint64 end, qint64 next) {
        if (next < size) ++n;
        lastEnd[static_cast<std::size_t>(t)] = end;
      });
      counts[static_cast<std::size_t>(t)] = n;
    });
    std::vector<qint64> offsets(static_cast<std::size_t>(slices) + 1, 1);  // row 0 starts at `begin`
    for (int t = 0; t < slices; ++t) offsets[std::size_t(t) + 1] = offsets[std::size_t(t)] + counts[std::size_t(t)];
    starts->resize(static_cast<std::size_t>(offsets.back()));
    qint64* out = starts->data();
    out[0] = begin;
    runChunks(slices, threads, [&](int t) {
      qint64* w = out + offsets[static_cast<std::size_t>(t)];
      scanSlice(sliceBegin(t), sliceBegin(t + 1), [&](qint64, qint64 next) {
        if (next < size) *w++ = next;
      });
    });
  }
  const qint64 lines = static_cast<qint64>(starts->size());
  if (lines > kMaxRows) {
    // Rows past the limit are left out; the start of the first of them ends the last row kept.
    starts->resize(static_cast<std::size_t>(kMaxRows) + 1);
    lastLineEnded = true;
    return starts;
  }
  lastLineEnded = *std::max_element(lastEnd.begin(), lastEnd.end()) >= starts->back();
  starts->push_back(size);
  return starts;
}

// Reads `size` bytes of the file at `path` into `buffer`, slices in parallel on their own file
// handles; false when a slice could not be read whole (the file shrank or failed meanwhile).
bool readSlices(const QString& path, char* buffer, qint64 size, const LoadOptions& options) {
  const int threads = byteThreads(options, size);
  const int slices = byteChunks(threads, size);
  std::atomic<int> next{0};
  std::atomic<bool> whole{true};
  runParallel(std::min(threads, slices), [&](int) {
    QFile part(path);
    if (!part.open(QIODevice::ReadOnly)) {
      whole = false;
      return;
    }
    for (int t = next.fetch_add(1, std::memory_order_relaxed); t < slices; t = next.fetch_add(1, std::memory_order_relaxed)) {
      const qint64 from = size * t / slices;
      const qint64 to = size * (t + 1) / slices;
      if (!part.seek(from)) {
        whole = false;
        return;
      }
      for (qint64 done = from; done < to;) {
        const qint64 n = part.read(buffer + done, to - done);
        if (n <= 0) {
          whole = false;
          return;
        }
        done += n;
      }
    }
  });
  return whole;
}

// Parses `bytes` into a store. `reuse`, when given, is a store of the very same bytes: what does
// not depend on the column filters (line index, track, warnings) and the series of columns that
// were already drawn are taken over from it, and only newly drawn columns are parsed. The rest
// of it is let go before any new series is allocated.
LoadResult parseBytes(const QByteArray& bytes, ColumnTable& table, const QString& fileName, const LoadOptions& options,
                      std::shared_ptr<const LogStore::Impl> reuse, const FileStamp& stamp) {
  const std::int16_t drawNeg = core::toInt16(core::readSettingNumber(core::setting::DrawNeg)).value_or(1);

  const char* data = bytes.constData();
  const qint64 size = bytes.size();
  const bool lfOnly = reuse ? reuse->lfOnly : std::memchr(data, '\r', static_cast<std::size_t>(size)) == nullptr;
  const scan::Header header = scan::findHeader(data, size, lfOnly);
  if (!header.found) {
    LoadResult refused = failure(LoadError::NoHeader, loadErrorText(LoadError::NoHeader, fileName));
    refused.drawNeg = drawNeg;
    return refused;
  }

  ColumnTable built = table;
  const QString headerText = QString::fromLatin1(header.text.b, static_cast<qsizetype>(header.text.size()));
  built.build(headerText);

  auto impl = std::make_shared<LogStore::Impl>();
  impl->bytes = bytes;
  impl->lfOnly = lfOnly;
  impl->headerEnd = header.dataStart;
  impl->lineEnd = header.lineEnd;
  impl->layout = StoreLayout::from(built);
  impl->stamp = stamp;

  if (reuse) {
    // Only the filters may differ between two tables of one header; anything else is a new parse.
    StoreLayout old = reuse->layout;
    old.shown = impl->layout.shown;
    old.series = impl->layout.series;
    if (!(old == impl->layout) || reuse->headerEnd != header.dataStart) reuse.reset();
  }

  RunStats stats;
  qint64 cutLine = 0;
  RowJob job;
  job.data = data;
  job.dataEnd = data + size;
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
    auto indexed = indexLines(data, header.dataStart, size, lfOnly, lastLineEnded, options);
    // A recorder switched off while writing leaves a last line without line end and short of
    // fields: its cut numbers ("14" of "1407") would read as values, so the row is left out.
    if (!lastLineEnded && indexed->size() >= 2) {
      const int last = static_cast<int>(indexed->size()) - 2;
      const Span line = storedLine(data, *indexed, last, lfOnly, false);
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
  if (parse && !parseAll(job, rows, options, parsed)) {
    LoadResult cancelled = failure(LoadError::Cancelled, loadErrorText(LoadError::Cancelled, fileName));
    cancelled.drawNeg = drawNeg;
    return cancelled;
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
  result.drawNeg = drawNeg;
  result.rowCount = rows;
  result.warnings = std::move(stats.warnings);
  result.warningCount = stats.warningCount;
  result.store = std::move(store);
  return result;
}

}  // namespace

QString LoadWarning::text() const { return warningText(kind, line); }

LogBytes readLogBytes(const QString& path, const LoadOptions& options, FileStamp* stamp) {
  LogBytes out;
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile()) {
    out.error = LoadError::Missing;
    return out;
  }
  // Taken before the read: a file changed during the read then no longer matches its rows.
  if (stamp) *stamp = FileStamp::of(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    out.error = LoadError::Unreadable;
    out.reason = file.errorString();
    return out;
  }
  // Read straight into one buffer of the file's size: the store keeps exactly these bytes.
  QByteArray bytes(file.size(), Qt::Uninitialized);
  qint64 done = 0;
  // Slices read on several threads copy and map the buffer's pages in parallel.
  if (byteThreads(options, bytes.size()) > 1 && readSlices(path, bytes.data(), bytes.size(), options) &&
      file.seek(bytes.size()))
    done = bytes.size();
  while (done < bytes.size()) {
    const qint64 n = file.read(bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      out.error = LoadError::Unreadable;
      out.reason = file.errorString();
      return out;
    }
    if (n == 0) break;
    done += n;
  }
  bytes.truncate(done);
  if (file.bytesAvailable() > 0 || !file.atEnd()) bytes += file.readAll();  // the file grew meanwhile
  out.bytes = std::move(bytes);
  return out;
}

LoadResult loadLog(const QString& path, ColumnTable& table, const LoadOptions& options) {
  const QString shownName = QDir::toNativeSeparators(path);
  FileStamp stamp;
  LogBytes read = readLogBytes(path, options, &stamp);
  if (read.error != LoadError::None) return failure(read.error, loadErrorText(read.error, shownName, read.reason));
  return parseBytes(read.bytes, table, shownName, options, nullptr, stamp);
}

LoadResult loadLogBytes(const QByteArray& bytes, ColumnTable& table, const QString& fileName,
                        const LoadOptions& options) {
  return parseBytes(bytes, table, fileName, options, nullptr, {});
}

LoadResult reloadLog(const QString& path, LogStore previous, ColumnTable& table, const LoadOptions& options) {
  std::shared_ptr<const LogStore::Impl> held = LogStoreAccess::impl(previous);
  previous = LogStore();
  if (!held->fileBytes || !held->stamp.matches(path)) {
    held.reset();  // the old rows go before the new ones are read
    return loadLog(path, table, options);
  }
  const QByteArray bytes = held->bytes;
  const FileStamp stamp = held->stamp;
  return parseBytes(bytes, table, QDir::toNativeSeparators(path), options, std::move(held), stamp);
}

}  // namespace logdata
