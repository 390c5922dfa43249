// `Grafic`: the graph panel holding the surface `Tapete`, the scroll bar `HScroll1` and the tool buttons.
#pragma once

#include <QRect>
#include <QWidget>

class QScrollBar;

namespace views {

class FaceButton;
class GraphSurface;

class GraphPanel : public QWidget {
  Q_OBJECT
 public:
  explicit GraphPanel(QWidget* parent);

  GraphSurface* surface() const { return m_surface; }
  QScrollBar* scrollBar() const { return m_scroll; }
  FaceButton* saveButton() const { return m_reguardar; }  // `Reguardar`
  FaceButton* zoomButton() const { return m_zoom; }       // `LoZoom`

  // Scroll bar over the rows 0..rowCount - 1, a tenth of them per page.
  void setRowRange(int rowCount);
  void setColours(const QColor& background, const QColor& foreground, const QColor& pointer);
  // Places the surface, scroll bar and buttons for the panel's size.
  void layoutChildren();
  // Where the surface and the scroll bar go on a panel of that size.
  static QRect surfaceRectFor(const QSize& panel, int scrollBarHeight);
  // A tenth of the rows: a page of the scroll bar.
  static int pageStepFor(int rowCount);
  static QRect scrollBarRectFor(const QSize& panel, int scrollBarHeight);

  static constexpr double kButtonWidthTwips = 750;
  static constexpr double kButtonHeightTwips = 375;
  static constexpr double kSaveLeftTwips = 90;
  static constexpr double kSaveTopTwips = 90;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  GraphSurface* m_surface = nullptr;
  QScrollBar* m_scroll = nullptr;
  FaceButton* m_reguardar = nullptr;
  FaceButton* m_zoom = nullptr;
};

}  // namespace views
