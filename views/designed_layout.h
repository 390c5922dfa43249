// Qt layouts that put fixed-size controls at their designed places, given in twips.
#pragma once

#include <initializer_list>

class QHBoxLayout;
class QLayoutItem;
class QPoint;
class QVBoxLayout;
class QWidget;

namespace views {

// Twips as whole pixels.
int px(double twips);

// Gives `w` its designed size in twips; returns it.
QWidget* fixedSize(QWidget* w, double width, double height);

// A control at its designed place, twips from its parent's corner: `at` is the left edge in a
// line, the top in a stack.
struct Placed {
  QWidget* widget;
  double at;
  double width;
  double height;
};

// Controls side by side at their designed left edges, from `start` (where the line begins), each
// centred on the line; the gaps are counted in whole pixels so none drifts.
QHBoxLayout* placedLine(double start, std::initializer_list<Placed> items);

// A control of fixed size standing `offset` pixels into a layout cell `height` pixels tall; it may
// reach past the cell's bottom, so that rows a pitch apart share a border line. Hidden, it takes no room.
QLayoutItem* inCell(QWidget* w, QPoint offset, int height);

// Controls one under the other at their designed tops, from `start`, flush left.
QVBoxLayout* placedStack(double start, std::initializer_list<Placed> items);

}  // namespace views
