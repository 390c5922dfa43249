// Connects the Analysis menu: the statistics and exceedance windows over the exports' range,
// next/previous exceedance.
#include "app/main_window.h"
#include "dialogs/exceedance_window.h"
#include "dialogs/stats_window.h"
#include "core/utilities.h"
#include "export/kml_export.h"
#include "session/flight_comparison.h"
#include "views/exceedance_steps.h"
#include "views/log_view_controller.h"

namespace app {

void MainWindow::installAnalysisCommands() {
  views::LogViewController* v = m_views;
  // The rows the exports take: the zoom range, else the window selection, else the whole log.
  auto range = [v]() -> std::pair<int, int> {
    const exporting::RowRange rows = exporting::exportRangeOf(v->session());
    return {rows.first, rows.last};
  };
  auto* stats = new dialogs::StatsCommands(this, *v, range);
  connect(m_menus.M_Stats, &QAction::triggered, stats, &dialogs::StatsCommands::open);
  // With a second log open: both flights over the range and the rows of the second lined up with it.
  stats->setComparison([this, v](int firstRow, int lastRow) -> std::optional<dialogs::ComparedFlights> {
    if (!m_comparison->isOpen()) return std::nullopt;
    std::optional<analysis::ComparisonStats> compared =
        m_comparison->statsOver({firstRow, lastRow}, v->analysis().times(v->store()));
    if (!compared) return std::nullopt;
    return dialogs::ComparedFlights{std::move(*compared), core::trimBlanks(logName()),
                                    core::trimBlanks(m_comparison->name())};
  });
  // Opening lines the logs up (alignmentChanged follows); closing goes back to one log.
  connect(m_comparison, &session::FlightComparison::alignmentChanged, stats,
          &dialogs::StatsCommands::comparisonChanged);
  connect(m_comparison, &session::FlightComparison::closed, stats, &dialogs::StatsCommands::comparisonChanged);
  auto* exceedances = new dialogs::ExceedanceCommands(this, *v, range);
  connect(m_menus.M_Exceedances, &QAction::triggered, exceedances, &dialogs::ExceedanceCommands::open);
  connect(m_menus.M_NextExceedance, &QAction::triggered, this, [v] { views::stepToExceedance(*v, true); });
  connect(m_menus.M_PrevExceedance, &QAction::triggered, this, [v] { views::stepToExceedance(*v, false); });
}

}  // namespace app
