// The open log: its name and file, its rows, the range and row it is shown at, and what changed.
#pragma once

#include "core/options.h"
#include "logdata/column_table.h"
#include "logdata/log_loader.h"
#include "logdata/log_store.h"
#include "session/graph_style.h"
#include "session/row_span.h"

#include <QObject>
#include <QString>
#include <functional>

namespace session {

// What the last open or reload of the log did with its file.
enum class LoadOutcome {
  NoFile,       // the name has no file: the rows are none, the views keep their drawings
  Read,         // the file was read: the rows are its rows
  RowsDropped,  // the open log's changed file was refused: it stays open without rows
  Kept,         // a file read for the first time was refused: the rows stay as they were
};

class LogSession : public QObject {
  Q_OBJECT
 public:
  // Reads the file at `path` into rows under `columns` (built from its header with the stored
  // colours and filters of `settings`, which the session reads before each read); `previous` (the
  // same file's rows, when at hand) lets an unchanged file be rebuilt from them. The window's
  // reader shows a progress bar.
  using Reader =
      std::function<logdata::LoadResult(const QString& path, logdata::LogStore* previous, logdata::ColumnTable& columns,
                                        const core::ColumnSettings& settings)>;

  explicit LogSession(QObject* parent = nullptr);
  ~LogSession() override;

  void setReader(Reader reader);
  const Reader& reader() const { return m_reader; }

  // The log name (a base name in the Data folder), untrimmed; blank when no log is open.
  QString name() const { return m_name; }
  bool isOpen() const;
  // The file a log name is read from: <Data>/<name>.txt, or the file given to readInPlace.
  QString pathOf(const QString& name) const;
  QString path() const { return pathOf(m_name); }
  // Batch runs read a log where it lies: while the log name is `name`, it is read from `path`.
  void readInPlace(const QString& name, const QString& path);

  // The column table of the log's header (names, widths, filters, colours, extremes), which every
  // reader of the rows goes by; the filter and colour dialogs change it in place.
  logdata::ColumnTable& columns() { return m_columns; }
  const logdata::ColumnTable& columns() const { return m_columns; }

  // The rows as the last load left them; none while the named log has no file.
  const logdata::LogStore& store() const { return m_store; }
  int rowCount() const { return m_store.rowCount(); }
  // What the last open or reload did, and what its read noticed: the warnings of the read
  // (none unless Read; its rows are the store above).
  LoadOutcome lastOutcome() const { return m_outcome; }
  const logdata::LoadResult& lastRead() const { return m_lastRead; }
  // The first longitude and latitude of the rows; false for a log without a fix.
  bool hasFix() const;

  // Opens the log `name`; a blank name closes the open log. A file that cannot be read is
  // refused (told through `refused`) before anything changes: the open log stays. Opening the
  // open log again runs the whole cycle again (its unchanged file rebuilt from its rows).
  bool open(const QString& name);
  void close();
  // Reads the open log's file again (view boxes, zoom, filters, colours); the rows are let go first.
  void reload();
  // A note changed the open log in place: its rows become `store`, row `changedRow` new.
  void replaceRows(const logdata::LogStore& store, int changedRow);

  // The option record the log is drawn and exported with (graph type, KML and GPX choices). Its
  // owner hands it over and keeps it: the window the record its settings dialog changes, a batch
  // run the one it read from the settings. Until then, the defaults.
  const core::Options& options() const { return *m_options; }
  void useOptions(const core::Options& options) { m_options = &options; }

  // The zoom range: rows the graph shows while zoomed.
  bool zoomed() const { return m_zoomed; }
  RowSpan zoomRange() const { return m_zoomRange; }
  void zoomTo(RowSpan rows);
  void zoomOut();

  // How the graph is drawn: its channels overlaid or stacked, and its time axis.
  GraphStyle graphStyle() const { return m_graphStyle; }
  void setGraphStyle(GraphStyle style);

  // Window mode: the two frames on the graph; the rows between them are what the map, playback
  // and the exports take.
  bool windowModeOn() const { return m_windowModeOn; }
  FramePositions frames() const { return m_frames; }
  void setWindowMode(bool on);
  void setFrames(FramePositions frames);

  // The row the list, graph, map, gyro and playback show.
  int currentRow() const { return m_currentRow; }
  // Tells every observer, also when the row stays the same (a reload puts the views back).
  void setCurrentRow(int row);

  // The row under the mouse on the graph, which the map marks; -1 while the pointer is elsewhere.
  int pointerRow() const { return m_pointerRow; }
  // Tells the observers only when the row changes.
  void setPointerRow(int row);

  // The channel the map's track is coloured by (a column name); blank: the plain track.
  QString trackColouring() const { return m_trackColouring; }
  void setTrackColouring(const QString& channel);

  // Settings that change how the log is shown were changed (their dialogs commit them first).
  void changeFilters() { emit filtersChanged(); }
  void changeColours() { emit coloursChanged(); }
  void changeLanguage() { emit languageChanged(); }
  void changeLimits() { emit limitsChanged(); }

 signals:
  void opened(const QString& name);
  // A file was not opened: `text` says why, naming it (empty when the user cancelled the read).
  void refused(const QString& name, const QString& text);
  void closed();
  // The open log is about to be read again: every view lets its copy of the rows go.
  void aboutToReload();
  void reloaded();
  void rowsReplaced(int changedRow);
  void rangeChanged();
  void graphStyleChanged();
  // Window mode went on or off, or a frame moved.
  void windowChanged();
  void filtersChanged();
  void coloursChanged();
  void languageChanged();
  // The stored channel limits changed: the marks of the stretches beyond them are found again.
  void limitsChanged();
  void currentRowChanged(int row);
  void pointerRowChanged(int row);
  void trackColouringChanged(const QString& channel);

 private:
  // Reads the file of `path`; false when it is refused (told).
  bool read(const QString& name, const QString& path, logdata::LoadResult& result);
  void take(logdata::LoadResult&& result, const QString& path);

  Reader m_reader;
  core::Options m_defaultOptions;
  const core::Options* m_options = &m_defaultOptions;
  logdata::ColumnTable m_columns;
  QString m_name;
  logdata::LogStore m_store;
  QString m_storePath;  // the file the rows were read from
  LoadOutcome m_outcome = LoadOutcome::NoFile;
  logdata::LoadResult m_lastRead;  // without its rows
  QString m_inPlaceName;
  QString m_inPlacePath;
  bool m_zoomed = false;
  RowSpan m_zoomRange;
  GraphStyle m_graphStyle;
  bool m_windowModeOn = false;
  FramePositions m_frames;
  int m_currentRow = 0;
  int m_pointerRow = -1;
  QString m_trackColouring;
};

}  // namespace session
