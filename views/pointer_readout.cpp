#include "pointer_readout.h"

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
#include <cmath>

namespace views {

namespace {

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

QString secondsText(double s) {
  const QString text = analysis::secondsText(s);
  return (text.startsWith(QLatin1Char('-')) ? QString() : QStringLiteral("+")) + text + QStringLiteral(" s");
}

}  // namespace

Readout readoutAt(LogViewController& views, int row, int reference) {
  Readout out;
  const logdata::LogStore& store = views.store();
  const logdata::ColumnTable& table = views.session().columns();
  if (row < 0 || row >= store.rowCount()) return out;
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
      if (withReference && !g.isEmpty()) {
        const double w = core::leadingNumber(g.data(), std::size_t(g.size()));
        text += QStringLiteral(" (%1)").arg(difference(v - w, std::max(decimalsOf(f), decimalsOf(g))));
      }
    }
    out.channels << text;
  }
  const analysis::RowTimes& times = views.analysis().times(store);
  if (const auto t = times.at(row)) {
    out.time = analysis::formatRowTime(*t);
    if (withReference && times.has(reference)) out.time += QLatin1Char(' ') + secondsText(t->seconds - times.seconds(reference));
  } else {
    out.time = QStringLiteral("-");
  }
  return out;
}

PointerReadout::PointerReadout(LogViewController& views) : QObject(&views), m_views(views) {
  connect(m_views.graphSurface(), &GraphSurface::hoveredAtRow, this, &PointerReadout::onHover);
  connect(m_views.graphSurface(), &GraphSurface::hoverLeft, this, &PointerReadout::onLeave);
}

void PointerReadout::onHover(double position) {
  const int rows = m_views.store().rowCount();
  if (!m_views.logOpen() || rows <= 0 || !std::isfinite(position)) return onLeave();
  const int row = int(std::clamp<double>(std::nearbyint(position), 0, rows - 1));
  const int reference = m_views.list()->selectedRow();
  if (row == m_shownRow && reference == m_shownReference) return;
  m_shownRow = row;
  m_shownReference = reference;
  const Readout r = readoutAt(m_views, row, reference);
  m_views.leftColumn()->setReadout(r.channels, r.time);
}

void PointerReadout::onLeave() {
  m_shownRow = -1;
  m_shownReference = -1;
  m_views.leftColumn()->setReadout({}, {});
}

}  // namespace views
