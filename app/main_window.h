// The main window `Entrada`: owns the open log's state, builds the menus and panels and wires them.
#pragma once

#include "app/main_menus.h"
#include "dialogs/settings_propagation.h"
#include "views/window_frames.h"

#include <QMainWindow>

class QLabel;
class QStatusBar;

namespace views {
class GyroPanel;
class LogViewController;
class LogList;
}  // namespace views

namespace session {
class FlightComparison;
class LogSession;
}  // namespace session

namespace logdata {
class LogStore;
}  // namespace logdata

namespace app {

// A window for the user, or one that batch runs drive unseen (no drops, no recent list).
enum class WindowUse { Interactive, Batch };

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Runs the start-up steps: Data folder, no-log state, options, language, views, gyro, colours.
  explicit MainWindow(WindowUse use = WindowUse::Interactive);
  ~MainWindow() override;

  const MainMenus& menus() const { return m_menus; }
  // The open log: opening, reopening and closing a log go through it.
  session::LogSession& session() const { return *m_session; }
  // A second log compared with the open one (File > Compare with...).
  session::FlightComparison& comparison() const { return *m_comparison; }
  QString logName() const;
  bool logOpen() const;

  // The views of the open log (panels, list, graph, map, window mode, current row).
  views::LogViewController* logViews() const { return m_views; }
  // The open log's rows as the last load left them.
  const logdata::LogStore& logStore() const;
  views::LogList* logList() const;
  // Window mode is on: the frames are shown on the graph.
  bool windowModeOn() const;
  // The window selection: the rows of the two frames, both rounded down.
  views::RowSpan windowSelection() const;
  // The zoom range (meaningful while zoomed).
  views::RowSpan zoomRange() const;
  // Opens a file as File > Open log does with it (the command line's PATH); when it is refused
  // the window stays as it was.
  void openPath(const QString& path);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void enterOpenState(const QString& name);
  void enterClosedState();
  void restoreViewsAndGyro();
  void setLogCommandsEnabled(bool enabled);
  void installViews();
  void installAnalysisCommands();
  void installExports();
  void installComparison();
  // The comparison's commands enabled and ticked as it stands; the title names both logs.
  void showComparisonState();
  void updateTitle();
  void showLoadNotice(const QString& summary, const QString& details);
  // "gap of 38:22 skipped" for a few seconds at the foot of the window; what the load noticed
  // comes back after it.
  void showGapSkipped(double seconds);

  MainMenus m_menus;
  QWidget* m_surface = nullptr;
  QLabel* m_logo = nullptr;
  session::LogSession* m_session = nullptr;
  session::FlightComparison* m_comparison = nullptr;
  QLabel* m_titleLabel = nullptr;  // takes the title colour of the colour steps; the log name is the session's
  views::GyroPanel* m_gyro = nullptr;
  views::LogViewController* m_views = nullptr;
  QStatusBar* m_notice = nullptr;  // what the last load noticed about the file; made when first needed
  QString m_loadSummary;           // that notice's text, empty when none
  QStatusBar* noticeBar();
};

}  // namespace app
