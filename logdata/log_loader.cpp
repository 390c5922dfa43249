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
#include <climits>
#include <thread>

namespace logdata {

namespace {

using scan::Span;

constexpr int kHeaderSearchLines = 10;
constexpr int kProgressBlock = 1 << 16;         // rows between progress calls
constexpr int kRowsPerThreadMinimum = 1 << 15;  // smaller logs are not worth splitting
constexpr int kMaxRows = INT_MAX - 1;           // rows are indexed with 32-bit integers

LoadResult failure(LoadError error, const QString& text) {
  LoadResult result;
  result.error = error;
  result.errorText = text;
  return result;
}

struct Header {
  bool found = false;
  int lineIndex = 0;     // 0-based line of the file
  Span text;             // the header line without line end (and without a UTF-8 byte order mark)
  qint64 dataStart = 0;  // offset of the first data line
  QByteArray lineEnd;
};

Header findHeader(const char* data, qint64 size, bool lfOnly) {
  Header header;
  const char* p = data;
  const char* end = data + size;
  for (int i = 0; i < kHeaderSearchLines && p < end; ++i) {
    const char* next = nullptr;
    bool ended = false;
    Span line = scan::lineAt(p, end, lfOnly, next, ended);
    // A file saved as UTF-8 by an editor may start with a byte order mark.
    if (i == 0 && line.size() >= 3 && std::memcmp(line.b, "\xEF\xBB\xBF", 3) == 0) line.b += 3;
    if (line.size() >= 4 && std::memcmp(line.b, "Date", 4) == 0) {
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
  std::array<float*, kMaxColumns> series{};
  double* lon = nullptr;
  double* lat = nullptr;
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
  const StoreLayout& layout = job.layout;
  Span fields[kMaxColumns];
  for (int r = from; r < to; ++r) {
    bool hadNul = false;
    const bool extra = scan::splitRawLine(storedLine(job.data, *job.starts, r, job.lfOnly, job.lastLineEnded),
                                          job.dataEnd, fields, layout.columnCount, hadNul);
    if (hadNul) stats.warn(LoadWarning::Kind::NulByte, job.firstLineNumber + r);
    if (extra) stats.warn(LoadWarning::Kind::ExtraFields, job.firstLineNumber + r);

    if (job.lat) {
      const double v = scan::coordinate(fields[layout.latColumn]);
      job.lat[r] = v;
      trackFix(v, r, stats.firstLatRow, stats.firstLat, stats.minLat, stats.maxLat);
    }
    if (job.lon) {
      const double v = scan::coordinate(fields[layout.lonColumn]);
      job.lon[r] = v;
      trackFix(v, r, stats.firstLonRow, stats.firstLon, stats.minLon, stats.maxLon);
    }
    for (int k = 0; k < job.seriesCount; ++k) {
      const int c = job.seriesColumns[k];
      const double v = scan::number(fields[c]);
      job.series[c][r] = static_cast<float>(v);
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

// Runs the row parse; false when the progress callback cancelled it.
bool parseAll(const RowJob& job, int rows, const LoadOptions& options, RunStats& stats) {
  int threads = options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
  threads = std::clamp(std::min(threads, rows / kRowsPerThreadMinimum), 1, 256);
  if (threads == 1) {
    for (int from = 0; from < rows; from += kProgressBlock) {
      if (options.progress && !options.progress(static_cast<int>(qint64(from) * 100 / rows))) return false;
      parseRows(job, from, std::min(rows, from + kProgressBlock), stats);
    }
  } else {
    if (options.progress && !options.progress(0)) return false;
    std::vector<RunStats> runs(threads);
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (int t = 0; t < threads; ++t) {
      const int from = static_cast<int>(qint64(rows) * t / threads);
      const int to = static_cast<int>(qint64(rows) * (t + 1) / threads);
      workers.emplace_back([&job, &runs, t, from, to] { parseRows(job, from, to, runs[t]); });
    }
    for (std::thread& w : workers) w.join();
    for (const RunStats& run : runs) merge(stats, run, job);
  }
  if (options.progress && !options.progress(100)) return false;
  return true;
}

// Start of every line from `begin` on (every line is a row, also an empty one), then the
// file size.
std::shared_ptr<std::vector<qint64>> indexLines(const char* data, qint64 begin, qint64 size, bool lfOnly,
                                                bool& lastLineEnded) {
  auto starts = std::make_shared<std::vector<qint64>>();
  const char* p = data + begin;
  const char* end = data + size;
  // Reserve from the length of the first lines so the index is allocated once.
  qint64 sampled = 0, sampledBytes = 0;
  for (const char* q = p; q < end && sampled < 64; ++sampled) {
    const char* next = nullptr;
    bool ended = false;
    scan::lineAt(q, end, lfOnly, next, ended);
    sampledBytes += next - q;
    q = next;
  }
  if (sampled > 0)
    starts->reserve(static_cast<std::size_t>((end - p) * sampled / std::max<qint64>(sampledBytes, 1) * 21 / 20 + 16));
  lastLineEnded = false;
  while (p < end && starts->size() < static_cast<std::size_t>(kMaxRows)) {
    starts->push_back(p - data);
    const char* next = nullptr;
    scan::lineAt(p, end, lfOnly, next, lastLineEnded);
    p = next;
  }
  starts->push_back(p - data);
  return starts;
}

}  // namespace

QString LoadWarning::text() const { return warningText(kind, line); }

LoadResult loadLog(const QString& path, ColumnTable& table, const LoadOptions& options) {
  const QString shownName = QDir::toNativeSeparators(path);
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile()) return failure(LoadError::Missing, loadErrorText(LoadError::Missing, shownName));
  const FileStamp stamp = FileStamp::of(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return failure(LoadError::Unreadable, loadErrorText(LoadError::Unreadable, shownName, file.errorString()));
  // Read straight into one buffer of the file's size: the store keeps exactly these bytes.
  QByteArray bytes(file.size(), Qt::Uninitialized);
  qint64 done = 0;
  while (done < bytes.size()) {
    const qint64 n = file.read(bytes.data() + done, bytes.size() - done);
    if (n < 0) return failure(LoadError::Unreadable, loadErrorText(LoadError::Unreadable, shownName, file.errorString()));
    if (n == 0) break;
    done += n;
  }
  bytes.truncate(done);
  if (file.bytesAvailable() > 0 || !file.atEnd()) bytes += file.readAll();  // the file grew meanwhile
  LoadResult result = loadLogBytes(bytes, table, shownName, options);
  // Taken before the read: a file changed during the read then no longer matches its rows.
  if (result.ok) result.store = result.store.withFileStamp(stamp);
  return result;
}

LoadResult loadLogBytes(const QByteArray& bytes, ColumnTable& table, const QString& fileName,
                        const LoadOptions& options) {
  const std::int16_t drawNeg = core::toInt16(core::readSettingNumber(core::setting::DrawNeg)).value_or(1);

  const char* data = bytes.constData();
  const qint64 size = bytes.size();
  const bool lfOnly = std::memchr(data, '\r', static_cast<std::size_t>(size)) == nullptr;
  const Header header = findHeader(data, size, lfOnly);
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

  RunStats stats;
  {
    bool hadNul = false;
    Span probe[kMaxColumns + 1];
    if (scan::splitLine(scan::splitterLine(header.text, hadNul), probe, kMaxColumns))
      stats.warn(LoadWarning::Kind::LongHeader, header.lineIndex + 1);
  }

  bool lastLineEnded = false;
  auto starts = indexLines(data, header.dataStart, size, lfOnly, lastLineEnded);
  qint64 cutLine = 0;
  // A recorder switched off while writing leaves a last line without line end and short of
  // fields: its cut numbers ("14" of "1407") would read as values, so the row is left out.
  if (!lastLineEnded && starts->size() >= 2) {
    const int last = static_cast<int>(starts->size()) - 2;
    const Span line = storedLine(data, *starts, last, lfOnly, false);
    if (std::count(line.b, line.e, ',') < std::count(header.text.b, header.text.e, ',')) {
      starts->pop_back();  // the cut line's start now ends the rows before it
      lastLineEnded = true;
      cutLine = header.lineIndex + 2 + last;
    }
  }
  impl->lastLineEnded = lastLineEnded;
  const int rows = static_cast<int>(starts->size()) - 1;

  RowJob job;
  job.data = data;
  job.dataEnd = data + size;
  job.starts = starts.get();
  job.lfOnly = lfOnly;
  job.lastLineEnded = impl->lastLineEnded;
  job.firstLineNumber = header.lineIndex + 2;
  job.layout = impl->layout;
  std::array<std::shared_ptr<std::vector<float>>, kMaxColumns> series;
  for (int c = 0; c < job.layout.columnCount; ++c) {
    if (!job.layout.series[c]) continue;
    series[c] = std::make_shared<std::vector<float>>(static_cast<std::size_t>(rows));
    job.series[c] = series[c]->data();
    job.seriesColumns[job.seriesCount++] = c;
  }
  std::shared_ptr<std::vector<double>> lon, lat;
  if (job.layout.lonColumn >= 0) {
    lon = std::make_shared<std::vector<double>>(static_cast<std::size_t>(rows));
    job.lon = lon->data();
  }
  if (job.layout.latColumn >= 0) {
    lat = std::make_shared<std::vector<double>>(static_cast<std::size_t>(rows));
    job.lat = lat->data();
  }

  if (!parseAll(job, rows, options, stats)) {
    LoadResult cancelled = failure(LoadError::Cancelled, loadErrorText(LoadError::Cancelled, fileName));
    cancelled.drawNeg = drawNeg;
    return cancelled;
  }

  if (cutLine > 0) stats.warn(LoadWarning::Kind::CutLastRow, cutLine);  // after the rows: file order
  impl->lineStarts = std::move(starts);
  for (int c = 0; c < kMaxColumns; ++c) impl->series[c] = std::move(series[c]);
  impl->lon = std::move(lon);
  impl->lat = std::move(lat);
  if (stats.firstLonRow >= 0) impl->firstLon = degreesText(stats.firstLon);
  if (stats.firstLatRow >= 0) impl->firstLat = degreesText(stats.firstLat);
  impl->bounds = {stats.minLon, stats.maxLon, stats.minLat, stats.maxLat,
                  stats.firstLonRow >= 0 && stats.firstLatRow >= 0};

  LogStore store(impl);
  if (stats.anyRow) {
    for (int k = 0; k < job.seriesCount; ++k) {
      const int c = job.seriesColumns[k];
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

}  // namespace logdata
