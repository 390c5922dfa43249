/*
 * Lists the stretches in which channels left their limits, and jumps to a stretch's first row on a
 * double click. The command object creates the window on the first opening and gathers the log,
 * the row range and the merge settings at each refresh; the window only formats the entries it is
 * handed. A record of what was last shown lets a refresh with unchanged inputs leave the table
 * alone, so it has to be cleared whenever the table stops matching it.
 */
#include "exceedance_window.h"

#include "analysis/row_time.h"
#include "analysis/stats_text.h"
#include "core/catalog.h"
#include "dialogs/owned_window.h"
#include "logdata/column_table.h"
#include "session/log_session.h"
#include "views/exceedance_steps.h"
#include "views/log_view_controller.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dialogs {

ExceedanceWindow::ExceedanceWindow(QWidget* owner) : QWidget(owner, kOwnedWindowFlags) {
  setObjectName(QStringLiteral("ExceedanceWindow"));
  // Closing only hides the window, so a later `open()` can show the same one again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(this);
  m_count = new QLabel(this);
  m_count->setObjectName(QStringLiteral("ExceedanceCount"));
  m_table = new QTableWidget(this);
  m_table->setObjectName(QStringLiteral("ExceedanceTable"));
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->verticalHeader()->hide();
  layout->addWidget(m_count);
  layout->addWidget(m_table, 1);
  // A double click on any cell reads column 0 of its line, the one cell that carries the log row.
  connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int line, int) {
    if (const QTableWidgetItem* item = m_table->item(line, 0)) emit rowChosen(item->data(Qt::UserRole).toInt());
  });
  resize(720, 380);
}

// Runs at each fill, so the title and headers follow the current language. The column count comes
// first because header labels are set only on columns that exist; their order must match `cells`
// in `showEntries`.
void ExceedanceWindow::setTexts() {
  setWindowTitle(core::translated({"Fuera de límites", "Fora de límits", "Exceedances", "Dépassements"}));
  m_table->setColumnCount(6);
  m_table->setHorizontalHeaderLabels(
      {core::translated({"Canal", "Canal", "Channel", "Canal"}),
       core::translated({"Inicio", "Inici", "Start", "Début"}), core::translated({"Fila", "Fila", "Row", "Ligne"}),
       core::translated({"Duración (s)", "Durada (s)", "Duration (s)", "Durée (s)"}),
       core::translated({"Pico", "Pic", "Peak", "Pic"}), core::translated({"Límite", "Límit", "Limit", "Limite"})});
}

void ExceedanceWindow::showNoLog() {
  setTexts();
  m_table->setRowCount(0);
  m_count->setText(
      core::translated({"Ningún registro abierto", "Cap registre obert", "No log open", "Aucun journal ouvert"}));
}

void ExceedanceWindow::showEntries(const std::vector<analysis::ExceedanceEntry>& entries,
                                   const logdata::ColumnTable& table, const analysis::RowTimes& times) {
  setTexts();
  m_count->setText(core::translated({"Tramos fuera de límites", "Trams fora de límits", "Stretches outside limits",
                                     "Tronçons hors limites"}) +
                   QStringLiteral(": %1").arg(entries.size()));
  m_table->setRowCount(int(entries.size()));
  for (int line = 0; line < int(entries.size()); ++line) {
    const analysis::ExceedanceEntry& e = entries[std::size_t(line)];
    const std::optional<analysis::RowTime> start = times.at(e.firstRow);
    // A column index outside the present channels gives an empty name: with 8 present, index 8
    // does. An unknown start time or duration also leaves its cell empty.
    const QString cells[] = {e.column >= 0 && e.column < table.presentCount() ? table[e.column].name : QString(),
                             start ? analysis::formatRowTime(*start) : QString(),
                             QString::number(e.firstRow),
                             e.durationSeconds ? analysis::secondsText(*e.durationSeconds) : QString(),
                             analysis::valueText(e.peak),
                             (e.above ? QStringLiteral("> ") : QStringLiteral("< ")) + analysis::valueText(e.limit)};
    for (int k = 0; k < 6; ++k) {
      auto* item = new QTableWidgetItem(cells[k]);
      // Channel and start time (0 and 1) align left, the numeric columns right.
      item->setTextAlignment(Qt::Alignment(k <= 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      if (k == 0) item->setData(Qt::UserRole, e.firstRow);
      m_table->setItem(line, k, item);
    }
  }
  m_table->resizeColumnsToContents();
}

ExceedanceCommands::ExceedanceCommands(QWidget* owner, views::LogViewController& views,
                                       std::function<std::pair<int, int>()> range)
    : QObject(owner), m_owner(owner), m_views(views), m_range(std::move(range)) {
  // The last callback forgets what was shown, so the next refresh fills the table even if its
  // inputs are the same.
  m_updates = new RangeWindowUpdates(
      this, m_views, [this] { return m_window; }, [this] { refresh(); }, [this] { m_shown.reset(); });
}

void ExceedanceCommands::open() {
  if (!m_window) {
    m_window = new ExceedanceWindow(m_owner);
    // Connected only on creation; doing it at each opening would repeat the jump for one double
    // click.
    connect(m_window, &ExceedanceWindow::rowChosen, this, [this](int row) { views::goToRow(m_views, row); });
  }
  m_updates->showAfresh();
}

void ExceedanceCommands::refresh() {
  if (!m_window) return;
  if (!m_views.logOpen()) {
    // Without this, reopening the same log with the same range could match the old record and
    // leave the "no log" text standing.
    m_shown.reset();
    m_window->showNoLog();
    return;
  }
  const logdata::LogStore& store = m_views.store();
  const logdata::ColumnTable& table = m_views.session().columns();
  const analysis::Exceedances& exceedances = m_views.analysis().exceedances();
  const auto [first, last] = m_range();
  Shown now{ShownRange(store, first, last, markedLimits(m_views)), {}};
  std::vector<analysis::ChannelMerge> merges;
  // The merge rows go both into the comparison record and into the listing's input, so a changed
  // merge value alone triggers a refill.
  for (const analysis::ChannelExceedances& e : exceedances.channels) {
    const int rows = analysis::readMergeRows(table[e.column].name);
    now.merges.push_back(rows);
    merges.push_back({e.column, rows});
  }
  // Leaves before the row times and the listing are worked out, and keeps the user's selected
  // line.
  if (m_shown && *m_shown == now) return;
  const analysis::RowTimes& times = m_views.analysis().times(store);
  m_window->showEntries(analysis::listExceedances(store, exceedances, merges, first, last, times), table, times);
  m_shown = std::move(now);
}

}  // namespace dialogs
