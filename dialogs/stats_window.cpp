/*
 * Shows the statistics of a row range in a table and keeps them current. StatsCommands takes the
 * range, obtains the figures of one log or of a comparison, and remembers in m_shown what they
 * were computed for; StatsWindow displays what it is handed and reads its own widgets back for the
 * clipboard. RangeWindowUpdates is given refresh and the reset of m_shown as callbacks. Whatever
 * makes the figures stale without changing something held in Shown must reset m_shown first, or
 * refresh leaves the old ones on screen.
 */
#include "stats_window.h"

#include "analysis/stats_text.h"
#include "core/catalog.h"
#include "dialogs/owned_window.h"
#include "logdata/column_table.h"
#include "session/log_session.h"
#include "views/log_view_controller.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace dialogs {

StatsWindow::StatsWindow(QWidget* owner) : QWidget(owner, kOwnedWindowFlags) {
  setObjectName(QStringLiteral("StatsWindow"));
  // Closing only hides the window, so the pointer StatsCommands keeps stays valid and open can
  // show the same window again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(this);
  m_summary = new QLabel(this);
  m_summary->setObjectName(QStringLiteral("StatsSummary"));
  m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_table = new QTableWidget(this);
  m_table->setObjectName(QStringLiteral("StatsTable"));
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->verticalHeader()->hide();
  m_copy = new QPushButton(this);
  m_copy->setObjectName(QStringLiteral("StatsCopy"));
  layout->addWidget(m_summary);
  layout->addWidget(m_table, 1);
  layout->addWidget(m_copy, 0, Qt::AlignRight);
  connect(m_copy, &QPushButton::clicked, this, &StatsWindow::copyToClipboard);
  auto* copyKey = new QShortcut(QKeySequence::Copy, this);
  connect(copyKey, &QShortcut::activated, this, &StatsWindow::copyToClipboard);
  resize(900, 420);
}

// Called with each new set of figures rather than once in the constructor, so the words follow the
// interface language in use at that moment.
void StatsWindow::showTexts() {
  setWindowTitle(core::translated({"Estadísticas", "Estadístiques", "Statistics", "Statistiques"}));
  m_copy->setText(core::translated({"Copiar", "Copiar", "Copy", "Copier"}));
}

void StatsWindow::fillTable(const QStringList& titles, const std::vector<QStringList>& rows, int textColumns) {
  m_table->setColumnCount(int(titles.size()));
  m_table->setHorizontalHeaderLabels(titles);
  m_table->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r) {
    const QStringList& cells = rows[std::size_t(r)];
    for (int k = 0; k < int(titles.size()); ++k) {
      auto* item = m_table->item(r, k);
      // Items of the previous fill are reused; the size calls above delete only those outside the
      // new size. Text and alignment are both set again because a column can change its kind:
      // column 1 holds the flight in a comparison but the count for one log.
      if (!item) {
        item = new QTableWidgetItem;
        m_table->setItem(r, k, item);
      }
      // A row shorter than the titles is filled up with blanks, which also clears text left from
      // the previous fill.
      item->setText(k < cells.size() ? cells[k] : QString());
      item->setTextAlignment(Qt::Alignment(k < textColumns ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
  }
  m_table->resizeColumnsToContents();
}

void StatsWindow::showStats(const analysis::RangeStats& stats, const std::vector<LimitLine>& limits) {
  showTexts();
  m_summary->setText(statsSummary(stats));
  // One flag decides both the titles and the extra cells, so the two cannot disagree on the number
  // of columns.
  const bool withLimits = !limits.empty();
  std::vector<QStringList> rows;
  for (const analysis::ChannelStats& c : stats.channels) {
    QStringList cells = QStringList{c.name} + channelCells(c);
    if (withLimits) {
      const LimitLine* line = nullptr;
      for (const LimitLine& l : limits)
        if (l.column == c.column) line = &l;
      // A channel without limits gets two blanks, which is not the same as 0 stretches: that one
      // has limits and stayed inside them.
      cells << (line ? QString::number(line->summary.stretches) : QString())
            << (line ? analysis::secondsText(line->summary.secondsOutside) : QString());
    }
    rows.push_back(cells);
  }
  fillTable(statsTitles(false, withLimits), rows, 1);
}

void StatsWindow::showComparison(const analysis::ComparisonStats& stats, const QString& firstName,
                                 const QString& secondName) {
  showTexts();
  m_summary->setText(comparisonSummary(stats, firstName, secondName));
  fillTable(statsTitles(true, false), comparisonRows(stats, firstName, secondName), 2);
}

QString StatsWindow::text() const {
  QString out = m_summary->text() + QLatin1Char('\n');
  QStringList header;
  // fillTable labels every column, so each header item exists; before the first fill there are no
  // columns and the loop does not run.
  for (int k = 0; k < m_table->columnCount(); ++k) header << m_table->horizontalHeaderItem(k)->text();
  out += header.join(QLatin1Char('\t')) + QLatin1Char('\n');
  for (int r = 0; r < m_table->rowCount(); ++r) {
    QStringList cells;
    for (int k = 0; k < m_table->columnCount(); ++k)
      cells << (m_table->item(r, k) ? m_table->item(r, k)->text() : QString());
    out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
  }
  return out;
}

void StatsWindow::copyToClipboard() const { QApplication::clipboard()->setText(text()); }

StatsCommands::StatsCommands(QWidget* owner, views::LogViewController& views,
                             std::function<std::pair<int, int>()> range)
    : QObject(owner), m_owner(owner), m_views(views), m_range(std::move(range)) {
  // The window is passed as a function because it does not exist until open first creates it.
  m_updates = new RangeWindowUpdates(
      this, m_views, [this] { return m_window; }, [this] { refresh(); }, [this] { m_shown.reset(); });
}

void StatsCommands::open() {
  if (!m_window) m_window = new StatsWindow(m_owner);
  m_updates->showAfresh();
}

void StatsCommands::setComparison(Comparison compare) {
  m_compare = std::move(compare);
  comparisonChanged();
}

void StatsCommands::comparisonChanged() {
  // The comparison is not part of Shown, so without this reset refresh would find the same range
  // and keep the old figures.
  m_shown.reset();
  // A hidden window is brought up to date when it is shown again.
  if (m_window && m_window->isVisible()) refresh();
}

void StatsCommands::refresh() {
  if (!m_window) return;
  if (!m_views.logOpen()) {
    // Once the figures are forgotten, the next log opened is computed even if it would compare
    // equal to the last one shown.
    m_shown.reset();
    m_window->showStats({}, {});
    return;
  }
  const logdata::LogStore& store = m_views.store();
  const logdata::ColumnTable& table = m_views.session().columns();
  const auto [first, last] = m_range();
  Shown now{ShownRange(store, first, last, markedLimits(m_views)), analysis::graphableColumns(table, store)};
  // Checked before any figure is computed, so a change that does not touch the range, limits or
  // columns ends here.
  if (m_shown && *m_shown == now) return;
  if (m_compare) {
    // With no comparison for this range the one log's figures follow below. They set m_shown too,
    // so m_compare is not asked again until something in Shown differs or m_shown is reset.
    if (const std::optional<ComparedFlights> compared = m_compare(first, last)) {
      m_window->showComparison(compared->stats, compared->firstName, compared->secondName);
      m_shown = std::move(now);
      return;
    }
  }
  const analysis::RowTimes& times = m_views.analysis().times(store);
  const analysis::RangeStats stats = analysis::rangeStats(store, table, first, last, times);
  std::vector<LimitLine> limits;
  // The limits are summed over the rows the statistics report, not those requested, so both parts
  // of a table row cover the same range.
  for (const analysis::ChannelExceedances& e : m_views.analysis().exceedances().channels)
    limits.push_back({e.column, analysis::summarizeExceedances(e, stats.firstRow, stats.lastRow, times)});
  m_window->showStats(stats, limits);
  m_shown = std::move(now);
}

}  // namespace dialogs
