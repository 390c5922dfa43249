// `Tapete`: the retained graph image with its overlays: pointer line, window frames and shading.
#pragma once

#include "graph_renderer.h"
#include "window_frames.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <memory>

namespace views {

// `MarcFinestra`(i): a draggable bar; reports the pointer in the surface's pixels.
class WindowFrame : public QWidget {
  Q_OBJECT
 public:
  WindowFrame(int index, QWidget* surface);
  int index() const { return m_index; }
  void setColour(const QColor& colour);

 signals:
  void pressed(int frame);
  // x: the pointer's position across the surface, in pixels.
  void moved(int frame, double x);
  void released(int frame);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int m_index;
  QColor m_colour{0, 255, 0};
};

class GraphSurface : public QWidget {
  Q_OBJECT
 public:
  explicit GraphSurface(QWidget* parent);

  // New curves, redrawn once. The channels' values share the store's series, not its rows.
  void setInputs(GraphInputs inputs);
  const GraphInputs& inputs() const { return m_inputs; }
  const GraphRange& range() const { return m_inputs.range; }
  // The one paint path: the curves into any painter (screen image, printer, tests).
  void paintGraph(QPainter& painter, const QRectF& target) const;
  // The retained drawing at the widget's size.
  QImage image();

  // A new range of rows across the surface (the session's zoom), the curves redrawn at the next paint.
  void setRange(const GraphRange& range);
  // How the curves are drawn (overlaid or stacked, time axis); with the rows' times for the axis.
  void setStyle(const session::GraphStyle& style, std::shared_ptr<const RowSeconds> times);

  // The channel whose value scale is shown over overlaid curves (with a time axis): the one chosen
  // (a legend label clicked; -1 none), else the one nearest the pointer.
  void chooseScaleChannel(int channel);
  int scaleChannel() const;

  // Rows and pixels across the surface (the current X scale, zoom included).
  double xForRow(double row) const;
  double rowAtX(double x) const;

  void setPointerRow(double row);
  double pointerRow() const { return m_pointerRow; }

  void setFrames(const FramePositions& frames);
  const FramePositions& frames() const { return m_frames; }
  // Frames and shaded areas shown (window mode) or hidden.
  void setWindowShown(bool shown);
  bool windowShown() const;
  WindowFrame* frame(int i) const { return m_frameWidgets[std::size_t(i)]; }
  QWidget* shading(int i) const { return m_shading[std::size_t(i)]; }
  QWidget* pointerLine() const { return m_pointer; }

  // Background and curves' surroundings, frames and shading, pointer line.
  void setColours(const QColor& background, const QColor& foreground, const QColor& pointer);
  QColor background() const { return m_background; }
  QColor foreground() const { return m_foreground; }

 signals:
  // Any button pressed on the surface, at this (fractional) row.
  void pressedAtRow(double row, Qt::MouseButton button);
  // The mouse moves over the surface at this (fractional) row, no button needed; and leaves it.
  void hoveredAtRow(double row);
  void hoverLeft();
  // The wheel turned `steps` notches (positive away from the user) with the pointer at `row`.
  void wheelTurned(double row, double steps);
  // A drag asks for the rows first..last across the surface (fractional; they may leave the log).
  void panRequested(double first, double last);
  // A double-click asks for the whole log again.
  void wholeRangeRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QRectF plotRect() const;
  // The channel whose curve passes nearest to pixel row y at that row; -1 for none.
  int channelNearest(double row, double y) const;
  bool scaleShown() const;
  void placeOverlays();
  void renderImage();

  GraphInputs m_inputs;
  QImage m_image;
  bool m_stale = true;
  double m_pointerRow = 0;
  FramePositions m_frames;
  int m_chosenChannel = -1;
  int m_hoverChannel = -1;
  // A left or middle press: a click until the pointer moves a few pixels, then a drag of the
  // rows shown at the press.
  Qt::MouseButton m_pressButton = Qt::NoButton;
  QPointF m_pressPosition;
  GraphRange m_pressRange;
  bool m_dragging = false;
  QColor m_background{Qt::black};
  QColor m_foreground{0, 255, 0};
  QWidget* m_pointer = nullptr;
  std::array<QWidget*, 2> m_shading{};
  std::array<WindowFrame*, 2> m_frameWidgets{};
};

}  // namespace views
