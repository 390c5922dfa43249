// The screen copy of a view's drawing: made at the widget's device pixels, drawn with the screen-only edge.
#pragma once

#include <QImage>
#include <QSize>

class QColor;
class QPaintEvent;
class QWidget;

namespace views {

// The widget's size in device pixels: a screen copy of another size is out of date.
QSize devicePixelSize(const QWidget& widget);
// An empty screen copy for the widget, at its device pixel ratio.
QImage newScreenImage(const QWidget& widget);
// Copies the event's part of the screen copy onto the widget, then frames the widget with a faint
// edge in the foreground colour; prints take the drawing without that edge.
void paintScreenImage(QWidget& widget, const QPaintEvent& event, const QImage& image, const QColor& foreground);

}  // namespace views
