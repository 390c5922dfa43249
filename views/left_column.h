// `Panel`: the left column with the view boxes, export and playback buttons, window-mode buttons and legend.
#pragma once

#include "graph_renderer.h"
#include "panel_layout.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

namespace views {

class FaceButton;

// `head + rest` as it fits `width`: whole when it does, else `head` (a channel's name) shortened
// with an ellipsis, or dropped with `dropHead` (a date), and the rest whole as far as it fits.
QString fittedText(const QFontMetrics& metrics, int width, const QString& head, const QString& rest, bool dropHead);

// One of the column's small panels, framed by a thin line in the column's foreground.
class ColumnPanel : public QWidget {
  Q_OBJECT
 public:
  ColumnPanel(const QString& name, QWidget* parent);
  void setColours(const QColor& background, const QColor& foreground);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor m_background{Qt::black};
  QColor m_foreground{0, 255, 0};
};

class LeftColumn : public QWidget {
  Q_OBJECT
 public:
  explicit LeftColumn(QWidget* parent);

  FaceButton* viewBox(int i) const { return m_views[std::size_t(i)]; }            // `B_View`
  FaceButton* exportButton(int i) const { return m_exports[std::size_t(i)]; }     // `Boto_GM`
  FaceButton* playbackButton(int i) const { return m_playback[std::size_t(i)]; }  // `EstatSys`
  FaceButton* windowButton(int i) const { return m_window[std::size_t(i)]; }      // `Enfinestrar`
  QLabel* legendLabel(int k) const { return m_labels[std::size_t(k)]; }           // `Label1`
  // Under the playback buttons in real-time playback: the flight time elapsed and the pace
  // (`PlayClock`); an empty text hides it, and the buttons' panel is as high as before.
  void setPlayClock(const QString& text);
  // The colour of legend line k as its channel has it; on the panel the label may show a lighter
  // shade of it, which paper does not need.
  QColor legendColour(int k) const;

  // Hides the column's small panels (the arrangement shows them again after the load).
  void hidePanels();
  // Every legend label hidden, as before a load.
  void clearLegend();
  // Legend labels 0..k-1 with the channels' names in their colours; the info panel takes the
  // height of k labels. Returns k.
  int setLegend(const std::vector<LegendEntry>& legend);
  // The readout under the pointer: label k shows texts[k] instead of its name, and one more label
  // under them the row's time. The legend keeps its width: a text too long for it keeps its value
  // whole and shortens the channel's name (drops the date of the time). Empty texts put the
  // legend back as setLegend left it.
  void setReadout(const QStringList& texts, const QString& timeText);
  // Heights in twips of the panels the placement needs.
  double infoHeightTwips() const;
  double buttonsHeightTwips() const;
  double windowHeightTwips() const;
  void place(const LeftColumnPlacement& placement);

  // Column (and its small panels) background and foreground; the legend's background.
  void setColours(const QColor& background, const QColor& foreground, const QColor& legendBackground);

 private:
  // The legend's names in their channels' colours, lightened where the legend's background would
  // swallow them.
  void colourLegend();
  // Shows head + rest in the label at `width`: in the legend's type, or a little smaller, as the
  // text needs, then shortened as fittedText does.
  void fitLabel(QLabel* label, int width, const QString& head, const QString& rest, bool dropHead);
  ColumnPanel* m_viewsPanel = nullptr;
  ColumnPanel* m_buttonsPanel = nullptr;
  ColumnPanel* m_windowModePanel = nullptr;
  ColumnPanel* m_info = nullptr;
  std::array<FaceButton*, 3> m_views{};
  std::array<FaceButton*, 2> m_exports{};
  std::array<FaceButton*, 3> m_playback{};
  std::array<FaceButton*, 2> m_window{};
  std::array<QLabel*, 25> m_labels{};
  QLabel* m_playClock = nullptr;
  int m_legendCount = 0;
  std::vector<QString> m_legendNames;
  std::vector<QColor> m_legendColours;  // as the channels set them; shown lightened where needed
  bool m_readoutShown = false;
  int m_infoTop = 0;  // the legend's place in the column (the readout may raise it)
  QColor m_foreground{0, 255, 0};
  QColor m_legendBackground{Qt::black};
  QFont m_legendFont;
};

}  // namespace views
