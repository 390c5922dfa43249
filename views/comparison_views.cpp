/*
 * Keeps the graph and the map in step with a compared flight by answering signals of the
 * comparison, the session and the map. A new alignment is the central case: it recomputes the
 * places of the second's rows, hands the graph its curves, and then refreshes the range and the
 * point on the map, which depend on the same alignment. Scrolling through rows or redrawing the
 * map's range refreshes just the part concerned.
 */
#include "comparison_views.h"

#include "compared_curves.h"
#include "graph_surface.h"
#include "log_view_controller.h"
#include "map_panel.h"
#include "pointer_readout.h"
#include "session/flight_comparison.h"

namespace views {

// The controller is the QObject parent and so deletes this object. Both arguments are kept as
// references and have to stay alive as long as it is used.
ComparisonViews::ComparisonViews(LogViewController& views, session::FlightComparison& comparison)
    : QObject(&views), m_views(views), m_comparison(comparison) {
  connect(&comparison, &session::FlightComparison::opened, this, &ComparisonViews::showTrack);
  connect(&comparison, &session::FlightComparison::alignmentChanged, this, &ComparisonViews::showAlignment);
  connect(&comparison, &session::FlightComparison::closed, this, &ComparisonViews::hide);
  // The readout under a still pointer reads the rows lined up now, not those of the last move.
  for (auto changed : {&session::FlightComparison::alignmentChanged, &session::FlightComparison::closed})
    connect(&comparison, changed, views.pointerReadout(), &PointerReadout::refresh);
  connect(&views.session(), &session::LogSession::currentRowChanged, this, &ComparisonViews::showCurrentRow);
  connect(views.map(), &MapPanel::rangeDrawn, this, &ComparisonViews::showRange);
  connect(views.map(), &MapPanel::comparedTrackClicked, &comparison, &session::FlightComparison::pickRow);
}

void ComparisonViews::showTrack() { m_views.map()->setComparedTrack(m_comparison.second().store()); }

void ComparisonViews::showAlignment() {
  if (!m_comparison.isOpen()) return;
  GraphSurface* surface = m_views.graphSurface();
  const session::LogSession& second = m_comparison.second();
  // A copy of what the graph shows now: only the compared part is replaced, so range and channels
  // stay as they are.
  GraphInputs inputs = surface->inputs();
  auto places = placesOnFirstAxis(m_comparison.firstClock(), m_comparison.secondClock(), m_comparison.offsetSeconds(),
                                  second.rowCount());
  // Without an offset the curves still carry the second's values but no places, since no row of it
  // lines up with the first yet.
  if (!m_comparison.hasOffset()) places.reset();
  inputs.compared =
      std::make_shared<const ComparedCurves>(comparedCurves(inputs.channels, second.store(), second.columns(), places));
  surface->setInputs(std::move(inputs));
  showRange();
  showCurrentRow(m_views.session().currentRow());
}

void ComparisonViews::showRange() {
  if (!m_comparison.isOpen()) return;
  MapPanel* map = m_views.map();
  // The range is read from the map itself, so this gives the right rows whether the map was
  // redrawn or the alignment changed.
  const auto aligned = m_comparison.alignedRanges({map->rangeFrom(), map->rangeTo()});
  // Nothing of the second lines up with the rows shown: its whole track, as it was flown.
  if (!aligned)
    map->drawComparedRange(0, m_comparison.second().rowCount() - 1);
  else
    map->drawComparedRange(aligned->secondFrom, aligned->secondTo);
}

void ComparisonViews::showCurrentRow(int row) {
  if (!m_comparison.isOpen()) return;
  // A negative row means nothing lines up with the current one, and the map is then given no
  // point.
  const int aligned = m_comparison.alignedRow(row);
  m_views.map()->setComparedPoint(aligned < 0 ? std::nullopt : currentPoint(m_comparison.second().store(), aligned));
}

void ComparisonViews::hide() {
  GraphSurface* surface = m_views.graphSurface();
  // The graph is only given new inputs if it holds compared curves, which spares it a needless
  // update. There is no isOpen() check as in the other handlers, because this one runs when the
  // comparison closes.
  if (surface->inputs().compared) {
    GraphInputs inputs = surface->inputs();
    inputs.compared.reset();
    surface->setInputs(std::move(inputs));
  }
  // An empty store takes the place of the second's track.
  m_views.map()->setComparedTrack(logdata::LogStore());
}

}  // namespace views
