#include "log_session.h"

#include "core/app_paths.h"
#include "core/utilities.h"

#include <QFileInfo>

namespace session {

namespace {

logdata::LoadResult readWithoutProgress(const QString& path, logdata::LogStore* previous, logdata::ColumnTable& columns,
                                        const core::ColumnSettings& settings) {
  logdata::LoadOptions options;
  options.threads = 0;
  options.columns = settings;
  if (previous) return logdata::reloadLog(path, std::move(*previous), columns, options);
  return logdata::loadLog(path, columns, options);
}

}  // namespace

LogSession::LogSession(QObject* parent) : QObject(parent), m_reader(readWithoutProgress) {}

LogSession::~LogSession() = default;

void LogSession::setReader(Reader reader) { m_reader = reader ? std::move(reader) : Reader(readWithoutProgress); }

bool LogSession::isOpen() const { return !core::trimBlanks(m_name).isEmpty(); }

QString LogSession::pathOf(const QString& name) const {
  if (!m_inPlacePath.isEmpty() && name == m_inPlaceName) return m_inPlacePath;
  return core::logFilePath(name);
}

void LogSession::readInPlace(const QString& name, const QString& path) {
  m_inPlaceName = name;
  m_inPlacePath = path;
}

bool LogSession::hasFix() const {
  // The store keeps the first fix as the field's text: "0" is a log without one.
  return m_store.firstLon() != QLatin1String("0") && m_store.firstLat() != QLatin1String("0");
}

bool LogSession::read(const QString& name, const QString& path, logdata::LoadResult& result) {
  const bool again = !m_storePath.isEmpty() && path == m_storePath;
  logdata::LogStore previous;
  if (again) previous = m_store;  // the open rows stay the log's until the read gives new ones
  result = m_reader(path, again ? &previous : nullptr, m_columns, core::storedColumnSettings(logdata::kMaxColumns));
  if (result.ok) return true;
  emit refused(name, result.error == logdata::LoadError::Cancelled ? QString() : result.errorText);
  return false;
}

void LogSession::take(logdata::LoadResult&& result, const QString& path) {
  m_store = std::move(result.store);
  m_storePath = path;
  m_outcome = LoadOutcome::Read;
  m_lastRead = std::move(result);
  m_lastRead.store = logdata::LogStore();
}

bool LogSession::open(const QString& name) {
  if (core::trimBlanks(name).isEmpty()) {
    close();
    m_name = name;
    return true;
  }
  const QString path = pathOf(name);
  if (QFileInfo(path).isFile()) {
    logdata::LoadResult result;
    if (!read(name, path, result)) return false;
    take(std::move(result), path);
  } else {
    // A name without file: the views keep their drawings, but there are no rows to export or print.
    m_store = logdata::LogStore();
    m_outcome = LoadOutcome::NoFile;
    m_lastRead = logdata::LoadResult();
  }
  m_name = name;
  m_zoomed = false;
  m_zoomRange = {};
  emit opened(name);
  return true;
}

void LogSession::close() {
  m_name.clear();
  // A closed log's rows are not kept: the next log would otherwise be read beside them.
  m_store = logdata::LogStore();
  m_storePath.clear();
  m_outcome = LoadOutcome::NoFile;
  m_lastRead = logdata::LoadResult();
  m_zoomed = false;
  m_zoomRange = {};
  setPointerRow(-1);
  emit closed();
}

void LogSession::reload() {
  if (!isOpen()) return;
  const QString path = pathOf(m_name);
  m_lastRead = logdata::LoadResult();
  if (!QFileInfo(path).isFile()) {
    m_outcome = LoadOutcome::NoFile;
    emit reloaded();
    return;
  }
  const bool again = !m_storePath.isEmpty() && path == m_storePath;
  logdata::LoadResult result;
  if (again) {
    // Every view lets its rows go first, so they are rebuilt from memory or read again without
    // a second copy alongside.
    logdata::LogStore previous = std::move(m_store);
    m_store = logdata::LogStore();
    emit aboutToReload();
    result = m_reader(path, &previous, m_columns, core::storedColumnSettings(logdata::kMaxColumns));
  } else {
    result = m_reader(path, nullptr, m_columns, core::storedColumnSettings(logdata::kMaxColumns));
  }
  if (!result.ok) {
    emit refused(m_name, result.error == logdata::LoadError::Cancelled ? QString() : result.errorText);
    // The changed file is refused now: the log stays open without rows, so no command works on
    // rows the file no longer holds. A file never read before leaves the rows as they were.
    m_outcome = again ? LoadOutcome::RowsDropped : LoadOutcome::Kept;
    emit reloaded();
    return;
  }
  take(std::move(result), path);
  emit reloaded();
}

void LogSession::replaceRows(const logdata::LogStore& store, int changedRow) {
  m_store = store;
  emit rowsReplaced(changedRow);
}

void LogSession::zoomTo(RowSpan rows) {
  m_zoomed = true;
  m_zoomRange = rows;
  emit rangeChanged();
}

void LogSession::zoomOut() {
  m_zoomed = false;
  m_zoomRange = {0, rowCount()};
  emit rangeChanged();
}

void LogSession::setGraphStyle(GraphStyle style) {
  if (style == m_graphStyle) return;
  m_graphStyle = style;
  emit graphStyleChanged();
}

void LogSession::setWindowMode(bool on) {
  m_windowModeOn = on;
  emit windowChanged();
}

void LogSession::setFrames(FramePositions frames) {
  m_frames = frames;
  emit windowChanged();
}

void LogSession::setCurrentRow(int row) {
  m_currentRow = row;
  emit currentRowChanged(row);
}

void LogSession::setPointerRow(int row) {
  if (row < 0) row = -1;
  if (row == m_pointerRow) return;
  m_pointerRow = row;
  emit pointerRowChanged(row);
}

void LogSession::setTrackColouring(const QString& channel) {
  if (channel == m_trackColouring) return;
  m_trackColouring = channel;
  emit trackColouringChanged(channel);
}

}  // namespace session
