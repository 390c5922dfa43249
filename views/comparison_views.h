// The views of a compared flight: its curves over the graph's, its track and markers on the map.
#pragma once

#include <QObject>

namespace session {
class FlightComparison;
}

namespace views {

class LogViewController;

// Follows the comparison and the open log: the second flight's curves are placed on the first's
// rows through the offset, its marker stands at the row lined up with the first's current row,
// and its track is drawn over the rows lined up with those the map shows. A click on its track
// lines that row up with the current row of the first.
class ComparisonViews : public QObject {
  Q_OBJECT
 public:
  ComparisonViews(LogViewController& views, session::FlightComparison& comparison);

 private:
  void showTrack();
  void showAlignment();
  void showRange();
  void showCurrentRow(int row);
  void hide();

  LogViewController& m_views;
  session::FlightComparison& m_comparison;
};

}  // namespace views
