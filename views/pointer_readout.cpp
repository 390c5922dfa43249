/*
 * Turns the pointer's position over the graph into the channel values and time shown in the left
 * column. A hover is rounded to a row, stored in the session and passed with the list's selected
 * row to readoutAt(), which builds the texts from the log's raw fields. While a second flight is
 * open, the texts compare the two flights instead of the two rows. The last shown pair of rows is
 * remembered, so that small pointer moves cost nothing and refresh() can rebuild the same readout.
 */
#include "pointer_readout.h"

#include "session/flight_comparison.h"
#include "session/log_session.h"

#include "analysis/row_time.h"
#include "analysis/stats_text.h"
#include "core/utilities.h"
#include "graph_surface.h"
#include "left_column.h"
#include "log_list.h"
#include "log_view_controller.h"
#include "logdata/column_table.h"

#include <array>
#include <optional>
#include <utility>
#include <cmath>

namespace views {

namespace {

// Counts the digits directly after the point: "8.26" gives 2, "12" gives 0 and "1.5e3" gives 1.
int decimalsOf(QByteArrayView field) {
  const qsizetype dot = field.indexOf('.');
  if (dot < 0) return 0;
  int n = 0;
  for (qsizetype k = dot + 1; k < field.size() && field[k] >= '0' && field[k] <= '9'; ++k) ++n;
  return n;
}

// A difference to as many decimals as the fields have: 8.27 - 8.26 reads 0.01, not 0.0099999.
QString difference(double d, int decimals) {
  const QString text = analysis::differenceText(d, decimals);
  return (text.startsWith(QLatin1Char('-')) ? QString() : QStringLiteral("+")) + text;
}

// The plus is decided from the finished text, so it cannot disagree with a minus the formatter
// wrote.
QString secondsText(double s) {
  const QString text = analysis::secondsText(s);
  return (text.startsWith(QLatin1Char('-')) ? QString() : QStringLiteral("+")) + text + QStringLiteral(" s");
}

}  // namespace

namespace {

// The value of the channel named `name` in row `row` of a compared log, when it has one.
std::optional<std::pair<double, int>> comparedValue(const session::LogSession& second, int row, const QString& name) {
  // The aligned row may have no counterpart in the second log, so any row number is accepted here.
  if (row < 0 || row >= second.rowCount()) return std::nullopt;
  // Matched by name, because the same channel may stand in another column of the second log.
  const int column = analysis::columnNamed(second.columns(), name);
  if (column < 0) return std::nullopt;
  std::array<QByteArrayView, logdata::kMaxColumns> fields{};
  // A row may hold fewer fields than the log has columns.
  if (second.store().rowFields(row, fields) <= column) return std::nullopt;
  const QByteArrayView f = fields[std::size_t(column)];
  if (f.isEmpty()) return std::nullopt;
  return std::pair{core::leadingNumber(f.data(), std::size_t(f.size())), decimalsOf(f)};
}

// With a second flight: each channel's value in both and the second's difference from the first
// ("RPM 52000 / 51500 (-500)"), and both rows' times.
Readout comparedReadoutAt(LogViewController& views, const session::FlightComparison& comparison, int row) {
  Readout out;
  const logdata::LogStore& store = views.store();
  const logdata::ColumnTable& table = views.session().columns();
  const session::LogSession& second = comparison.second();
  const int other = comparison.alignedRow(row);
  std::array<QByteArrayView, logdata::kMaxColumns> here{};
  const int fields = store.rowFields(row, here);
  // A row cut short lists just the channels it has fields for.
  for (int c = 0; c < std::min(table.presentCount(), fields); ++c) {
    if (!table[c].drawnInGraph()) continue;
    QString text = table[c].name + QLatin1Char(' ');
    const QByteArrayView f = here[std::size_t(c)];
    const bool hasValue = !f.isEmpty();
    const double v = hasValue ? core::leadingNumber(f.data(), std::size_t(f.size())) : 0.0;
    const auto w = comparedValue(second, other, table[c].name);
    text += hasValue ? analysis::valueText(v) : QStringLiteral("-");
    text += QStringLiteral(" / ") + (w ? analysis::valueText(w->first) : QStringLiteral("-"));
    // The sign is second minus first, 51500 - 52000 = -500; without both values there is nothing
    // to subtract.
    if (hasValue && w)
      text += QStringLiteral(" (%1)").arg(difference(w->first - v, std::max(decimalsOf(f), w->second)));
    out.channels << text;
  }
  const analysis::RowTimes& times = views.analysis().times(store);
  const auto t = times.at(row);
  out.time = t ? analysis::formatRowTime(*t) : QStringLiteral("-");
  // The second's Time field as written: its clock needs the rows before it, this needs none.
  out.time += QStringLiteral(" / ");
  const int timeColumn = analysis::columnNamed(second.columns(), QStringLiteral("Time"));
  std::array<QByteArrayView, logdata::kMaxColumns> there{};
  // The order of the tests matters: rowFields() fills the array that the last test reads, and its
  // count shows that the column was reached.
  if (other >= 0 && timeColumn >= 0 && second.store().rowFields(other, there) > timeColumn &&
      !there[std::size_t(timeColumn)].trimmed().isEmpty())
    out.time += QString::fromLatin1(there[std::size_t(timeColumn)].trimmed());
  else
    out.time += QLatin1Char('-');
  return out;
}

}  // namespace

// Gives an empty readout for a row outside the log. An open comparison takes over completely, and
// the reference row then plays no part.
Readout readoutAt(LogViewController& views, int row, int reference) {
  Readout out;
  const logdata::LogStore& store = views.store();
  const logdata::ColumnTable& table = views.session().columns();
  if (row < 0 || row >= store.rowCount()) return out;
  if (const session::FlightComparison* comparison = views.comparison(); comparison && comparison->isOpen())
    return comparedReadoutAt(views, *comparison, row);
  // A reference equal to the row itself is dropped, as each difference would be zero.
  const bool withReference = reference >= 0 && reference < store.rowCount() && reference != row;
  std::array<QByteArrayView, logdata::kMaxColumns> here{}, there{};
  const int fields = store.rowFields(row, here);
  if (withReference) store.rowFields(reference, there);
  for (int c = 0; c < std::min(table.presentCount(), fields); ++c) {
    if (!table[c].drawnInGraph()) continue;
    QString text = table[c].name + QLatin1Char(' ');
    const QByteArrayView f = here[std::size_t(c)];
    if (f.isEmpty()) {
      text += QLatin1Char('-');
    } else {
      const double v = core::leadingNumber(f.data(), std::size_t(f.size()));
      text += analysis::valueText(v);
      const QByteArrayView g = there[std::size_t(c)];
      // Without a usable reference field the value stands alone. The views start out empty, so
      // this also holds where nothing was read into them.
      if (withReference && !g.isEmpty()) {
        const double w = core::leadingNumber(g.data(), std::size_t(g.size()));
        // Row minus reference, to the finer of the two precisions: 8.3 against 8.25 is shown with
        // two decimals, as +0.05.
        text += QStringLiteral(" (%1)").arg(difference(v - w, std::max(decimalsOf(f), decimalsOf(g))));
      }
    }
    out.channels << text;
  }
  const analysis::RowTimes& times = views.analysis().times(store);
  if (const auto t = times.at(row)) {
    out.time = analysis::formatRowTime(*t);
    // The reference may have no time even though this row has one, so it is asked before its
    // seconds are used.
    if (withReference && times.has(reference))
      out.time += QLatin1Char(' ') + secondsText(t->seconds - times.seconds(reference));
  } else {
    out.time = QStringLiteral("-");
  }
  return out;
}

// The controller becomes the QObject parent and so deletes this object; the reference to it stays
// valid for as long as signals arrive.
PointerReadout::PointerReadout(LogViewController& views) : QObject(&views), m_views(views) {
  connect(m_views.graphSurface(), &GraphSurface::hoveredAtRow, this, &PointerReadout::onHover);
  connect(m_views.graphSurface(), &GraphSurface::hoverLeft, this, &PointerReadout::onLeave);
}

void PointerReadout::onHover(double position) {
  const int rows = m_views.store().rowCount();
  // A NaN would pass through the clamp below, and converting it to int is undefined.
  if (!m_views.logOpen() || rows <= 0 || !std::isfinite(position)) return onLeave();
  // Clamped while still a double, so a position far outside the graph cannot overflow the int.
  // With 100 rows, 99.7 rounds to 100 and becomes row 99.
  const int row = int(std::clamp<double>(std::nearbyint(position), 0, rows - 1));
  m_views.session().setPointerRow(row);
  const int reference = m_views.list()->selectedRow();
  // The selection is compared as well, since a new reference changes the differences even when the
  // pointer rests on the same row.
  if (row == m_shownRow && reference == m_shownReference) return;
  show(row, reference);
}

// Rebuilds without comparing the remembered rows, for when the data behind them has changed. The
// row is checked again because the log may have become shorter since it was shown.
void PointerReadout::refresh() {
  if (m_shownRow < 0 || !m_views.logOpen() || m_shownRow >= m_views.store().rowCount()) return;
  show(m_shownRow, m_views.list()->selectedRow());
}

void PointerReadout::show(int row, int reference) {
  m_shownRow = row;
  m_shownReference = reference;
  const Readout r = readoutAt(m_views, row, reference);
  m_views.leftColumn()->setReadout(r.channels, r.time);
}

// With -1 remembered, the next hover differs from it whatever its row, so the readout is filled
// again even on the row just left.
void PointerReadout::onLeave() {
  m_shownRow = -1;
  m_shownReference = -1;
  m_views.session().setPointerRow(-1);
  m_views.leftColumn()->setReadout({}, {});
}

}  // namespace views
