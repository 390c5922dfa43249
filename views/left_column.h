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

  FaceButton* viewBox(int i) const { return m_views[std::size_t(i)]; }        // `B_View`
  FaceButton* exportButton(int i) const { return m_exports[std::size_t(i)]; } // `Boto_GM`
  FaceButton* playbackButton(int i) const { return m_playback[std::size_t(i)]; }  // `EstatSys`
  FaceButton* windowButton(int i) const { return m_window[std::size_t(i)]; }  // `Enfinestrar`
  QLabel* legendLabel(int k) const { return m_labels[std::size_t(k)]; }      // `Label1`
  // Under the playback buttons in real-time playback: the flight time elapsed and the pace
  // (`PlayClock`); an empty text hides it, and the buttons' panel is as high as before.
  void setPlayClock(const QString& text);

  // Hides the column's small panels (the arrangement shows them again after the load).
  void hidePanels();
  // Every legend label hidden, as before a load.
  void clearLegend();
  // Legend labels 0..k-1 with the channels' names in their colours; the info panel takes the
  // height of k labels. Returns k.
  int setLegend(const std::vector<LegendEntry>& legend);
  // The readout under the pointer: label k shows texts[k] instead of its name, and one more label
  // under them the row's time; the legend widens over the graph to show them whole. Empty texts
  // put the legend back as setLegend left it.
  void setReadout(const QStringList& texts, const QString& timeText);
  // Heights in twips of the panels the placement needs.
  double infoHeightTwips() const;
  double buttonsHeightTwips() const;
  double windowHeightTwips() const;
  void place(const LeftColumnPlacement& placement);

  // Column (and its small panels) background and foreground; the legend's background.
  void setColours(const QColor& background, const QColor& foreground, const QColor& legendBackground);

 private:
  // Widens the legend past the column for the readout (on), or puts it back (off).
  void spreadReadout(bool on);

  ColumnPanel* m_panel1 = nullptr;
  ColumnPanel* m_panel2 = nullptr;
  ColumnPanel* m_panel3 = nullptr;
  ColumnPanel* m_info = nullptr;
  std::array<FaceButton*, 3> m_views{};
  std::array<FaceButton*, 2> m_exports{};
  std::array<FaceButton*, 3> m_playback{};
  std::array<FaceButton*, 2> m_window{};
  std::array<QLabel*, 25> m_labels{};
  QLabel* m_playClock = nullptr;
  int m_legendCount = 0;
  std::vector<QString> m_legendNames;
  bool m_spread = false;  // the readout is shown, widening the legend
  int m_infoTop = 0;  // the legend's place in the column while the readout widens it
  int m_columnHeight = 0;  // the column's own height while the readout widens it
  int m_spreadHeight = 0;
  QColor m_foreground{0, 255, 0};
};

}  // namespace views
