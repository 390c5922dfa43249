#include "main_window.h"

#include "analysis/playback_timeline.h"
#include "app/apply_language.h"
#include "app/logo_picture.h"
#include "app/startup.h"
#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/options.h"
#include "core/settings.h"
#include "core/twips.h"
#include "core/utilities.h"
#include "dialogs/dialog_commands.h"
#include "dialogs/logbook_window.h"
#include "dialogs/message_window.h"
#include "dialogs/dialog_support.h"
#include "app/log_file_wiring.h"
#include "files/recent_logs.h"
#include "platform/dialog_owner.h"
#include "platform/services.h"
#include "views/screen_arrangement.h"
#include "views/current_point.h"
#include "views/gyro_panel.h"
#include "views/face_button.h"
#include "views/log_view_controller.h"
#include "session/log_session.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMimeData>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace app {

namespace {
// How long the note of a skipped pause stays at the foot of the window.
constexpr int kGapNoticeMs = 5000;
}  // namespace

MainWindow::MainWindow(WindowUse use) {
  setObjectName(QStringLiteral("Entrada"));
  if (use == WindowUse::Interactive) {
    platform::setDialogOwner(this);
    // Long jobs show their line on this window.
    platform::services().jobMessages = &dialogs::messageWindows();
  }

  m_menus = buildMainMenus(menuBar(), this);
  m_surface = new QWidget(this);
  m_surface->setObjectName(QStringLiteral("surface"));
  setCentralWidget(m_surface);

  m_logo = new QLabel(m_surface);
  m_logo->setObjectName(QStringLiteral("logo"));
  m_logo->setPixmap(logoPicture(devicePixelRatioF()));
  m_logo->setGeometry(0, 0, kLogoWidth, kLogoHeight);

  m_session = new session::LogSession(this);
  // The settings dialog changes the program's option record; the log is shown and exported with it.
  m_session->useOptions(core::options());
  m_titleLabel = new QLabel(m_surface);
  m_titleLabel->setObjectName(QStringLiteral("Titol"));
  m_titleLabel->hide();
  m_gyro = new views::GyroPanel(m_surface);

  // The window follows the session first; the views' own observers come after it.
  connect(m_session, &session::LogSession::opened, this, &MainWindow::enterOpenState);
  connect(m_session, &session::LogSession::closed, this, &MainWindow::enterClosedState);
  connect(m_menus.M_exit, &QAction::triggered, this, &QWidget::close);
  connect(m_menus.M_Closelog, &QAction::triggered, m_session, &session::LogSession::close);

  // Feature wiring: each feature connects its commands in a function of its own file.
  // -- wiring: views (panels, list, graph, map, playback, gyro)
  installViews();
  m_views->setStartingUp(true);
  connect(m_views, &views::LogViewController::loadNoticed, this, &MainWindow::showLoadNotice);
  views::CurrentPoint* point = views::installCurrentPoint(*m_views, *m_gyro, {m_menus.M_Gyro, m_menus.GyroSize});
  connect(point, &views::CurrentPoint::gapSkipped, this, &MainWindow::showGapSkipped);
  // -- wiring: log files (open, delete, rename, import, notes, filtered save)
  installLogFileCommands(
      {{m_menus.M_Openlog, m_menus.M_Delete, m_menus.M_Rename, m_menus.M_Import}, m_session, m_views});
  // -- wiring: dialogs (settings, filters, data colours, about, message window)
  dialogs::installDialogs(this, *m_views, m_gyro, [this] {
    applyLanguage(this);
    loadToolkitTranslations(core::options().language);
  });
  // -- wiring: engine logbook (a run opens its log at the run's first row)
  dialogs::installLogbook(m_menus.M_Logbook, this, [this, point](const QString& name, int row) {
    m_session->open(name);
    if (logOpen()) point->selectRow(row);
    raise();
    activateWindow();
  });
  // -- wiring: exports (KML, map link, spreadsheet, printing)
  installExports();
  // -- wiring: recent logs and dropped files (a batch run leaves the user's list alone)
  if (use == WindowUse::Interactive) {
    files::installRecentLogs({m_menus.M_Recent, m_menus.M_RecentSep}, *m_session);
    setAcceptDrops(true);
  }

  // -- wiring: a second log compared with the open one (after the views: it redraws over them)
  installComparison();
  // -- wiring: flight analysis (statistics of one log or of the comparison, exceedances)
  installAnalysisCommands();

  QDir().mkpath(core::dataFolder());
  m_session->close();
  core::loadOptions(core::options());
  applyLanguage(this);
  restoreViewsAndGyro();
  QCoreApplication::processEvents();
  m_session->changeColours();
  m_views->setStartingUp(false);
}

MainWindow::~MainWindow() = default;

QString MainWindow::logName() const { return m_session->name(); }

bool MainWindow::logOpen() const { return m_session->isOpen(); }

void MainWindow::restoreViewsAndGyro() {
  for (int i = 0; i < 3; ++i) m_menus.M_ViewSel[i]->setChecked(core::storedViewShown(i));
  if (core::readSettingNumber(core::setting::GyroVisible) > 0) m_menus.M_Gyro->setChecked(true);
  const double size = core::roundHalfEven(core::readSettingNumber(core::setting::GyroSize));
  for (int n = 0; n < 3; ++n) m_menus.GyroSize[n]->setChecked(size == n);
  m_gyro->moveToTwips(core::readSettingNumber(core::setting::GyroLeft),
                      core::readSettingNumber(core::setting::GyroTop));
}

QStatusBar* MainWindow::noticeBar() {
  if (!m_notice) {
    m_notice = statusBar();
    m_notice->setObjectName(QStringLiteral("LoadNotice"));
    m_notice->setSizeGripEnabled(false);
  }
  return m_notice;
}

void MainWindow::showGapSkipped(double seconds) {
  const QString text =
      core::translated({"hueco de %1 saltado", "buit de %1 saltat", "gap of %1 skipped", "trou de %1 sauté"})
          .arg(analysis::clockSpanText(seconds));
  QStatusBar* bar = noticeBar();
  bar->showMessage(text);
  bar->show();
  QTimer::singleShot(kGapNoticeMs, bar, [this, bar, text] {
    if (bar->currentMessage() != text) return;  // another notice came meanwhile
    if (m_loadSummary.isEmpty()) {
      bar->clearMessage();
      bar->hide();
    } else {
      bar->showMessage(m_loadSummary);
    }
  });
}

void MainWindow::showLoadNotice(const QString& summary, const QString& details) {
  m_loadSummary = summary;
  if (summary.isEmpty()) {
    if (m_notice) m_notice->hide();
    return;
  }
  // A line at the foot of the window: the log is shown, the user may read why a row is missing.
  noticeBar()->showMessage(summary);
  m_notice->setToolTip(details);
  m_notice->show();
}

void MainWindow::setLogCommandsEnabled(bool enabled) {
  for (QAction* a : {m_menus.M_Filters, m_menus.M_Closelog, m_menus.M_Compare, m_menus.M_AlignBy->menuAction(),
                     m_menus.M_View->menuAction(), m_menus.M_Print->menuAction(), m_menus.M_SelectPrinter,
                     m_menus.M_ExportTrack, m_menus.M_ExportGpx, m_menus.M_Delete, m_menus.M_Rename})
    a->setEnabled(enabled);
  m_menus.M_View->setEnabled(enabled);
  m_menus.M_Print->setEnabled(enabled);
  m_menus.M_AlignBy->setEnabled(enabled);
  m_menus.M_Finestra->menuAction()->setVisible(enabled);
  m_menus.M_Analysis->menuAction()->setVisible(enabled);
}

void MainWindow::enterOpenState(const QString&) {
  updateTitle();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  dialogs::placeFrame(this, QRect(screen.x(), screen.y(), screen.width(),
                                  screen.height() - core::twipsToPx(views::kWindowBottomStrip)));
  setLogCommandsEnabled(true);
  m_logo->hide();
  m_views->openLog();
  if (m_menus.M_Gyro->isChecked()) {
    m_gyro->setSizeStep(core::textToInt16(core::readSetting(core::setting::GyroSize)));
    m_gyro->show();
    m_gyro->raise();
  } else {
    m_gyro->hide();
  }
}

void MainWindow::enterClosedState() {
  setWindowTitle(QLatin1String(core::kProgramTitle));
  setLogCommandsEnabled(false);
  m_logo->show();
  m_views->closeLog();
  if (m_notice) m_notice->hide();
  const int menuHeight = menuBar()->sizeHint().height();
  const QSize size(kLogoWidth, kLogoHeight + menuHeight);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  resize(size);
  move(screen.x() + (screen.width() - size.width()) / 2, screen.y() + (screen.height() - size.height()) / 2);
  m_gyro->hide();
}

void MainWindow::openPath(const QString& path) {
  const bool wasOpen = logOpen();
  bool loaded = false;
  const QMetaObject::Connection watch =
      connect(m_views, &views::LogViewController::logLoaded, this, [&loaded] { loaded = true; });
  const bool named = files::openLogFile(path, *m_session);
  disconnect(watch);
  // A file that turned out not to be a log leaves the window as it started: with no log.
  if (named && !loaded && !wasOpen) m_session->close();
}

namespace {

QStringList droppedFiles(const QMimeData* data) {
  QStringList files;
  if (!data) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!droppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QStringList files = droppedFiles(event->mimeData());
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  // After the drop has ended: the questions of a copy must not hold the dragging program.
  QTimer::singleShot(0, this, [this, files] {
    if (files.size() == 1)
      files::openLogFile(files.front(), *m_session);
    else
      files::openLogFiles(files, *m_session);
  });
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  core::writeSetting(core::setting::GyroLeft, core::shortestDecimal(m_gyro->leftTwips()));
  core::writeSetting(core::setting::GyroTop, core::shortestDecimal(m_gyro->topTwips()));
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible()) w->close();
  event->accept();
}

}  // namespace app
