// The readout under the pointer: while the mouse is over the graph, the legend shows each drawn
// channel's value at the row under it, the row's time, and the differences from the current row.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace views {

class LogViewController;

struct Readout {
  QStringList channels;  // one text per drawn channel, in the legend's order
  QString time;
};

// The texts for row `row` against the reference row `reference` (-1: none). Values are the
// leading-number readings of the whole fields ("-" for a field without value), numbers with ".".
Readout readoutAt(LogViewController& views, int row, int reference);

class PointerReadout : public QObject {
  Q_OBJECT
 public:
  explicit PointerReadout(LogViewController& views);
  // Reads the row under the pointer again (a compared flight lined up anew, opened or closed);
  // nothing while the pointer is off the graph.
  void refresh();

 private:
  void show(int row, int reference);
  void onHover(double row);
  void onLeave();

  LogViewController& m_views;
  int m_shownRow = -1;
  int m_shownReference = -1;
};

}  // namespace views
