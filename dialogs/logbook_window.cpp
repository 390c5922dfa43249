/*
 * Shows the engine runs found in a folder of logs as a sortable table, with totals, a service
 * countdown and exports to CSV and a spreadsheet. Showing the window calls rebuild, which reads
 * the logs on a worker thread; the worker and the window share m_build, which holds the progress
 * counters, the cancel flag and the result. Once the thread has finished, onBuilt moves the result
 * into m_book and fill makes the table from it. Totals and exports read m_book, not the table. The
 * thread must have ended before m_build is released, which stopBuild and onBuilt ensure by
 * waiting.
 */
#include "logbook_window.h"

#include "analysis/logbook_cache.h"
#include "analysis/logbook_csv.h"
#include "core/app_paths.h"
#include "core/catalog.h"
#include "core/setting_names.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "dialogs/owned_window.h"
#include "platform/services.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <cfloat>
#include <cmath>

namespace dialogs {

namespace {

// The proxy compares this value instead of the displayed text; as text, "10:00:00" would sort
// before "9:00:00".
constexpr int kSortRole = Qt::UserRole;
constexpr int kRowRole = Qt::UserRole + 1;  // first running row of the run, -1 on a problem line
constexpr int kPollMs = 50;

QString windowTitleText() {
  return core::translated({"Libro del motor", "Llibre del motor", "Engine logbook", "Carnet moteur"});
}

QString csvCommandText() { return core::translated({"Exportar CSV", "Exporta CSV", "Export CSV", "Exporter CSV"}); }

// Gives the titles for both the table header and the spreadsheet. They are translated on each
// call, so a language change shows as soon as the caller asks again.
QString columnTitle(int c) {
  switch (c) {
    case LogbookWindow::LogColumn: return core::translated({"Log", "Log", "Log", "Journal"});
    case LogbookWindow::RunColumn: return core::translated({"Marcha", "Marxa", "Run", "Marche"});
    case LogbookWindow::StartColumn: return core::translated({"Inicio", "Inici", "Start", "Début"});
    case LogbookWindow::DurationColumn: return core::translated({"Duración", "Durada", "Duration", "Durée"});
    case LogbookWindow::RpmColumn: return core::translated({"RPM máx.", "RPM màx.", "Max RPM", "RPM max"});
    case LogbookWindow::EgtColumn: return core::translated({"EGT máx.", "EGT màx.", "Max EGT", "EGT max"});
    case LogbookWindow::FuelColumn:
      return core::translated({"Combustible usado", "Combustible usat", "Fuel used", "Carburant consommé"});
    case LogbookWindow::BatColumn: return core::translated({"EcuBat mín.", "EcuBat mín.", "Min EcuBat", "EcuBat min"});
  }
  return {};
}

// Makes a read-only cell whose sort key is independent of its text. Keys within one column should
// be of one kind, or the proxy cannot order them sensibly.
QStandardItem* textItem(const QString& text, const QVariant& sortKey) {
  auto* item = new QStandardItem(text);
  item->setEditable(false);
  item->setData(sortKey, kSortRole);
  return item;
}

// Numbers sort by value; a cell without one sorts first.
QStandardItem* numberItem(std::optional<double> value) {
  // -DBL_MAX is the lowest finite double, so an empty cell still has a key of the same type as its
  // neighbours.
  QStandardItem* item = textItem(QString::fromLatin1(analysis::csvNumber(value)), value.value_or(-DBL_MAX));
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

// Without a prompts service the message is dropped, and callers carry on as if it had been shown.
void inform(const QString& text, platform::Icon icon = platform::Icon::Information) {
  if (platform::Prompts* prompts = platform::services().prompts) prompts->inform(text, windowTitleText(), icon);
}

}  // namespace

// Formats a duration as h:mm:ss, or h:mm without seconds. Hours do not wrap at 24: 90000 s gives
// "25:00:00". The sign is set aside first, so that rounding and the divisions work on a positive
// number: 3725.4 s gives "1:02:05".
QString clockText(double seconds, bool withSeconds) {
  const bool negative = seconds < 0;
  qint64 s = static_cast<qint64>(std::llround(std::abs(seconds)));
  // Adding half a minute before the integer division rounds to the nearest minute: 29 s becomes 0,
  // 30 s becomes 60, and 3725 s becomes 3720, shown as "1:02".
  if (!withSeconds) s = (s + 30) / 60 * 60;
  QString text =
      QString::number(s / 3600) + QLatin1Char(':') + QStringLiteral("%1").arg(s / 60 % 60, 2, 10, QLatin1Char('0'));
  if (withSeconds) text += QLatin1Char(':') + QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
  // The minus is dropped when rounding left zero, so -20 s without seconds reads "0:00" and not
  // "-0:00".
  return negative && s > 0 ? QLatin1Char('-') + text : text;
}

LogbookWindow::LogbookWindow(QWidget* mainWindow) : QWidget(mainWindow, kOwnedWindowFlags) {
  setObjectName(QStringLiteral("Logbook"));
  // Closing only hides the window. It stays a child of the main window with its book, and
  // installLogbook finds it again.
  setAttribute(Qt::WA_DeleteOnClose, false);

  m_model = new QStandardItemModel(0, kColumns, this);
  m_sorted = new QSortFilterProxyModel(this);
  m_sorted->setSourceModel(m_model);
  m_sorted->setSortRole(kSortRole);
  m_table = new QTableView(this);
  m_table->setObjectName(QStringLiteral("LogbookTable"));
  m_table->setModel(m_sorted);
  m_table->setSortingEnabled(true);
  m_table->sortByColumn(-1, Qt::AscendingOrder);  // the book's own order until a header is clicked
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->verticalHeader()->hide();
  m_table->horizontalHeader()->setStretchLastSection(true);
  connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    // The index comes from the sorted view; once a header has been clicked its row number differs
    // from the model's, and unmapped it would open another run.
    const QModelIndex source = m_sorted->mapToSource(index);
    const QStandardItem* item = m_model->item(source.row(), LogColumn);
    // Problem lines carry -1 and have no run to open.
    if (!item || item->data(kRowRole).toInt() < 0) return;
    emit runChosen(item->text(), item->data(kRowRole).toInt());
  });

  m_progress = new QProgressBar(this);
  m_progress->setObjectName(QStringLiteral("LogbookProgress"));
  m_totals = new QLabel(this);
  m_totals->setObjectName(QStringLiteral("LogbookTotals"));
  m_service = new QLabel(this);
  m_service->setObjectName(QStringLiteral("LogbookServiceHours"));

  m_serviceLabel = new QLabel(this);
  m_serviceDate = new QLineEdit(core::readSetting(core::setting::LogbookService), this);
  m_serviceDate->setObjectName(QStringLiteral("LogbookServiceDate"));
  m_serviceDate->setPlaceholderText(QStringLiteral("YYYY-MM-DDTHH:MM:SS"));
  m_now = new QPushButton(this);
  m_now->setObjectName(QStringLiteral("LogbookServiceNow"));
  m_intervalLabel = new QLabel(this);
  m_interval = new QLineEdit(core::readSetting(core::setting::LogbookInterval), this);
  m_interval->setObjectName(QStringLiteral("LogbookInterval"));
  m_interval->setMaximumWidth(80);
  // editingFinished comes on Enter and when the field loses focus, so an edit is stored without a
  // separate button. Either field commits both.
  connect(m_serviceDate, &QLineEdit::editingFinished, this, &LogbookWindow::commitService);
  connect(m_interval, &QLineEdit::editingFinished, this, &LogbookWindow::commitService);
  connect(m_now, &QPushButton::clicked, this, &LogbookWindow::recordServiceNow);

  m_csv = new QPushButton(this);
  m_csv->setObjectName(QStringLiteral("LogbookCsv"));
  m_sheet = new QPushButton(this);
  m_sheet->setObjectName(QStringLiteral("LogbookSheet"));
  connect(m_csv, &QPushButton::clicked, this, &LogbookWindow::exportCsv);
  connect(m_sheet, &QPushButton::clicked, this, &LogbookWindow::exportSheet);

  auto* service = new QHBoxLayout;
  service->addWidget(m_serviceLabel);
  service->addWidget(m_serviceDate, 1);
  service->addWidget(m_now);
  service->addWidget(m_intervalLabel);
  service->addWidget(m_interval);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_totals, 1);
  buttons->addWidget(m_csv);
  buttons->addWidget(m_sheet);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_progress);
  layout->addWidget(m_table, 1);
  layout->addLayout(buttons);
  layout->addLayout(service);
  layout->addWidget(m_service);

  m_poll = new QTimer(this);
  m_poll->setInterval(kPollMs);
  // The worker only updates counters; the bar is moved from here, on the window's own thread.
  connect(m_poll, &QTimer::timeout, this, [this] {
    if (!m_build) return;
    // A maximum of 0 would turn the bar into a busy indicator, so it stays at 1 at least while the
    // total is still 0.
    m_progress->setMaximum(std::max(m_build->total.load(), 1));
    m_progress->setValue(m_build->done.load());
  });

  resize(900, 500);
  // Must come last: it sets texts on the labels and buttons made above, and through showTotals on
  // the totals and service labels too.
  retranslate();
}

// The worker writes through a pointer into m_build, so it has to end before the members are
// destroyed.
LogbookWindow::~LogbookWindow() { stopBuild(); }

// Sets the texts that depend on the language. The two summary labels mix translated words with
// figures, so showTotals composes them again instead of only replacing a caption.
void LogbookWindow::retranslate() {
  setWindowTitle(windowTitleText());
  for (int c = 0; c < kColumns; ++c) m_model->setHeaderData(c, Qt::Horizontal, columnTitle(c));
  m_serviceLabel->setText(
      core::translated({"Último servicio:", "Darrer servei:", "Last service:", "Dernier entretien :"}));
  m_now->setText(core::translated({"Ahora", "Ara", "Now", "Maintenant"}));
  m_intervalLabel->setText(
      core::translated({"Intervalo (horas):", "Interval (hores):", "Interval (hours):", "Intervalle (heures) :"}));
  m_csv->setText(csvCommandText());
  m_sheet->setText(core::translated({"Hoja de cálculo", "Full de càlcul", "Spreadsheet", "Tableur"}));
  showTotals();
}

void LogbookWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous show comes from the window system, as when a minimised window is restored; only
  // a show made by the program reads the folder again.
  if (!event->spontaneous()) rebuild(core::dataFolder());
}

void LogbookWindow::closeEvent(QCloseEvent* event) {
  stopBuild();
  QWidget::closeEvent(event);
}

// Ends a running build and discards its result; without one it only stops the timer. The order
// matters: raise the cancel flag, drop the finished connection, wait, and only then free the
// thread and m_build, which the worker uses until it returns. The wait blocks the window until the
// build notices the flag.
void LogbookWindow::stopBuild() {
  m_poll->stop();
  if (!m_thread) return;
  m_build->cancel.store(true);
  m_thread->disconnect(this);
  m_thread->wait();
  delete m_thread;
  m_thread = nullptr;
  m_build.reset();
  m_progress->hide();
}

// Starts reading `folder` in the background and returns at once. Any earlier build is stopped
// first, so there is one worker at a time; the table keeps its old lines until onBuilt.
void LogbookWindow::rebuild(const QString& folder) {
  stopBuild();
  m_folder = folder;
  // Settings are read here, on their own thread; the build gets the values.
  const analysis::LogbookParams params = analysis::LogbookParams::fromSettings();
  m_build = std::make_unique<Build>();
  // The thread gets a plain pointer while m_build keeps ownership. It stays valid because m_build
  // is reset only after the thread has been waited for.
  Build* build = m_build.get();
  const QString cacheFile = analysis::logbookCacheFile(folder);
  m_thread = QThread::create([build, folder, params, cacheFile] {
    analysis::LogbookBuild options;
    options.cancel = &build->cancel;
    options.logsDone = &build->done;
    options.logsTotal = &build->total;
    options.cacheFile = cacheFile;
    build->result = analysis::buildLogbook(folder, params, options);
  });
  // finished is emitted on the worker thread; the queued connection runs onBuilt on the window's
  // thread, where widgets may be touched.
  connect(m_thread, &QThread::finished, this, &LogbookWindow::onBuilt, Qt::QueuedConnection);
  m_progress->setValue(0);
  m_progress->show();
  m_poll->start();
  m_thread->start();
}

void LogbookWindow::onBuilt() {
  // A finished signal already queued when stopBuild disconnected can still arrive; with the thread
  // gone there is nothing to collect.
  if (!m_thread) return;
  // finished is emitted slightly before the thread has really ended, and deleting a QThread that
  // still runs aborts the program.
  m_thread->wait();
  delete m_thread;
  m_thread = nullptr;
  m_poll->stop();
  m_book = std::move(m_build->result);
  m_build.reset();
  m_progress->hide();
  fill();
  emit built();
}

void LogbookWindow::fill() {
  // Removing the rows keeps the column headers, which clear() would drop as well.
  m_model->removeRows(0, m_model->rowCount());
  for (const analysis::LogbookEntry& e : m_book.logs) {
    if (!e.runs.ok()) {
      // Cancelling says nothing about the log itself, so it gets no line rather than a red one.
      if (e.runs.error == logdata::LoadError::Cancelled) continue;
      // A log that could not be read gets one line with its name, an empty run number and the
      // reason in the start column. The reason's key is -DBL_MAX, so in ascending order by start
      // these lines come before the dated runs.
      QList<QStandardItem*> line{textItem(e.name, e.name), numberItem(std::nullopt)};
      QStandardItem* reason = textItem(analysis::logProblemText(m_folder, e), -DBL_MAX);
      reason->setForeground(Qt::red);
      reason->setToolTip(reason->text());
      line << reason;
      for (int c = DurationColumn; c < kColumns; ++c) line << numberItem(std::nullopt);
      line[LogColumn]->setData(-1, kRowRole);
      m_model->appendRow(line);
      continue;
    }
    // Runs are numbered from 1 within each log, not across the book.
    int number = 0;
    for (const analysis::EngineRun& run : e.runs.runs) {
      ++number;
      // Cells are appended in column order, so this list and the additions below must follow the
      // order of the column enumerators.
      QList<QStandardItem*> line{textItem(e.name, e.name), numberItem(number),
                                 textItem(analysis::formatRowTime(run.start), run.start.seconds)};
      QStandardItem* duration = textItem(clockText(run.durationSeconds), run.durationSeconds);
      duration->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      line << duration << numberItem(run.maxRpm) << numberItem(run.maxEgt) << numberItem(run.fuelUsed)
           << numberItem(run.minEcuBat);
      // Kept on the log cell, next to the name, because the double-click handler reads both from
      // there.
      line[LogColumn]->setData(run.firstRow, kRowRole);
      m_model->appendRow(line);
    }
  }
  m_table->resizeColumnsToContents();
  // A reason can be long: the start column keeps the width of a date and time, the reason shows whole as its tip.
  m_table->setColumnWidth(StartColumn,
                          m_table->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 16);
  m_table->resizeRowsToContents();
  showTotals();
}

// Recomputes both summary labels from m_book and the stored settings, never from the edit fields.
// It is called after a fill, a language change and a service edit, since each can alter them.
void LogbookWindow::showTotals() {
  const analysis::LogbookTotals t = analysis::totalsOf(m_book);
  m_totals->setText(
      core::translated({"Marchas: %1   Tiempo de motor: %2   Combustible: %3",
                        "Marxes: %1   Temps de motor: %2   Combustible: %3", "Runs: %1   Engine time: %2   Fuel: %3",
                        "Marches : %1   Temps moteur : %2   Carburant : %3"})
          .arg(t.runs)
          .arg(clockText(t.seconds, false), QString::fromLatin1(analysis::csvNumber(t.fuelUsed))));

  const QString serviceText = core::readSetting(core::setting::LogbookService);
  const std::optional<double> since = analysis::rowClockSecondsOf(serviceText);
  // Before a service date is entered there is nothing to count from: no hours, no warning.
  if (!since) {
    m_service->clear();
    m_service->setStyleSheet(QString());
    m_service->setProperty("overdue", false);
    return;
  }
  const double used = analysis::engineSecondsSince(m_book, since);
  const double interval = core::readSettingNumber(core::setting::LogbookInterval) * 3600.0;
  // The interval is stored in hours and everything here counts in seconds. With 50 h (180000 s)
  // and 174600 s used, 5400 s are left, shown as "1:30"; with 183600 s used it is -3600, shown as
  // "-1:00" and overdue.
  const double left = interval - used;
  const bool overdue = left < 0;
  QString text =
      core::translated({"Desde el último servicio: %1   Quedan: %2", "Des del darrer servei: %1   Queden: %2",
                        "Since the last service: %1   Left: %2", "Depuis le dernier entretien : %1   Reste : %2"})
          .arg(clockText(used, false), clockText(left, false));
  if (overdue)
    text += QStringLiteral("   ") +
            core::translated({"¡Servicio vencido!", "Servei endarrerit!", "Service overdue!", "Entretien dépassé !"});
  m_service->setText(text);
  m_service->setStyleSheet(overdue ? QStringLiteral("color: red; font-weight: bold;") : QString());
  m_service->setProperty("overdue", overdue);
}

void LogbookWindow::recordServiceNow() {
  // setText does not emit editingFinished, so the new date has to be committed explicitly.
  m_serviceDate->setText(QDateTime::currentDateTime().toString(Qt::ISODate));
  commitService();
}

// Stores each field on its own: a bad date does not keep a good interval from being saved. An
// empty date is accepted and switches the countdown off.
void LogbookWindow::commitService() {
  const QString date = m_serviceDate->text().trimmed();
  // An unreadable date is not stored: the field goes back to the last one recorded.
  if (date.isEmpty() || analysis::rowClockSecondsOf(date))
    core::writeSetting(core::setting::LogbookService, date);
  else
    m_serviceDate->setText(core::readSetting(core::setting::LogbookService));
  const QString interval = m_interval->text().trimmed();
  // A zero or negative interval would make the service overdue from the start, so the field
  // returns to the stored value.
  if (core::leadingNumber(interval) > 0)
    core::writeSetting(core::setting::LogbookInterval, interval);
  else
    m_interval->setText(core::readSetting(core::setting::LogbookInterval));
  showTotals();
}

void LogbookWindow::exportCsv() {
  platform::FileChooser* chooser = platform::services().files;
  if (!chooser) return;
  const std::optional<QString> chosen =
      chooser->saveFile({csvCommandText(), QDir(core::dataFolder()).filePath(QStringLiteral("Logbook.csv")),
                         QStringLiteral("CSV (*.csv)"), QStringLiteral("csv")});
  if (!chosen) return;
  // Always a .csv: a .txt in the Data folder would show as a log.
  QString path = *chosen;
  // The ending is added, not swapped: "Logbook.txt" becomes "Logbook.txt.csv", while "Logbook.CSV"
  // stays as it is.
  if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0) path += QStringLiteral(".csv");
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
  // export leaves an existing file as it was.
  QSaveFile file(path);
  const QByteArray csv = analysis::logbookCsv(m_book);
  if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
    inform(core::translated({"No se puede escribir «%1»: %2", "No es pot escriure «%1»: %2",
                             "\"%1\" cannot be written: %2", "Impossible d'écrire « %1 » : %2"})
               .arg(QDir::toNativeSeparators(path), file.errorString()),
           platform::Icon::Warning);
    return;
  }
  QString error;
  if (platform::Shell* shell = platform::services().shell) shell->open(path, &error);
  inform(core::translated({"El libro del motor se ha guardado en «%1».", "El llibre del motor s'ha desat a «%1».",
                           "The engine logbook was saved as \"%1\".", "Le carnet moteur a été enregistré sous « %1 »."})
             .arg(QDir::toNativeSeparators(path)));
}

void LogbookWindow::exportSheet() {
  QString error;
  std::unique_ptr<platform::Workbook> book;
  if (platform::Spreadsheet* sheet = platform::services().spreadsheet)
    book = sheet->newWorkbook(windowTitleText(), &error);
  // Reached both when there is no spreadsheet service, with an empty error text, and when the
  // workbook could not be made.
  if (!book) {
    inform(core::translated({"No se puede crear la hoja de cálculo: %1", "No es pot crear el full de càlcul: %1",
                             "The spreadsheet cannot be made: %1", "Impossible de créer la feuille de calcul : %1"})
               .arg(error),
           platform::Icon::Warning);
    return;
  }
  book->setSheetName(windowTitleText());
  book->formatHeader(1, kColumns, platform::HeaderStyle{12582912u, 16777215u, true});
  for (int c = 0; c < kColumns; ++c) book->setText(1, c + 1, columnTitle(c));
  // Row 1 holds the titles. The lambda below captures this counter by reference, so it writes to
  // whichever row the loop has reached.
  int row = 1;
  auto number = [&](int column, std::optional<double> v) {
    // A missing value leaves its cell empty; a 0 would look like a measurement.
    if (v) book->setNumber(row, column, *v);
  };
  // Follows the book's own order, whatever column the table is sorted by.
  for (const analysis::LogbookEntry& e : m_book.logs) {
    int run = 0;
    for (const analysis::EngineRun& r : e.runs.runs) {
      ++row;
      book->setText(row, 1, e.name);
      number(2, ++run);
      book->setText(row, 3, analysis::formatRowTime(r.start));
      book->setText(row, 4, clockText(r.durationSeconds));
      number(5, r.maxRpm);
      number(6, r.maxEgt);
      number(7, r.fuelUsed);
      number(8, r.minEcuBat);
    }
  }
  const analysis::LogbookTotals t = analysis::totalsOf(m_book);
  ++row;
  book->setText(row, 1, QStringLiteral("TOTAL"));
  // In the total line this column holds the count of runs rather than a run number.
  number(2, t.runs);
  book->setText(row, 4, clockText(t.seconds));
  number(5, t.maxRpm);
  number(6, t.maxEgt);
  number(7, t.fuelUsed);
  number(8, t.minEcuBat);
  book->autoFitColumns(1, kColumns);
  if (!book->show(&error))
    inform(core::translated({"No se puede mostrar la hoja de cálculo: %1", "No es pot mostrar el full de càlcul: %1",
                             "The spreadsheet cannot be shown: %1", "Impossible d'afficher la feuille de calcul : %1"})
               .arg(error),
           platform::Icon::Warning);
}

}  // namespace dialogs

namespace dialogs {

// Connects the menu item to one logbook window, made on first use and reused later. The main
// window is the connection's context, so the handler goes away with it.
void installLogbook(QAction* item, QWidget* mainWindow, std::function<void(const QString&, int)> openRun) {
  QObject::connect(item, &QAction::triggered, mainWindow, [mainWindow, openRun] {
    // Found by the object name that the constructor sets; changing only one of the two would
    // create a new window on each trigger.
    auto* window = mainWindow->findChild<LogbookWindow*>(QStringLiteral("Logbook"), Qt::FindDirectChildrenOnly);
    if (!window) {
      window = new LogbookWindow(mainWindow);
      // Connected only on creation; doing it on every trigger would call openRun several times for
      // one double-click.
      QObject::connect(window, &LogbookWindow::runChosen, mainWindow, openRun);
    }
    window->retranslate();
    // A window already visible gets no new show event, so it is rebuilt here; a hidden one is
    // rebuilt by showEvent, and doing both would start the build twice.
    if (window->isVisible()) window->rebuild(core::dataFolder());
    showOwnedWindow(window);
  });
}

}  // namespace dialogs
