#include "left_column.h"

#include "button_faces.h"
#include "core/control_names.h"
#include "core/twips.h"
#include "face_button.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>

namespace views {

namespace {

using core::twipsToPx;

// Design sizes in twips.
constexpr double kPanelTop = 60;
constexpr double kViewsHeight = 600;
constexpr double kButtonsHeight = 1110;
constexpr double kPlayClockHeight = 240;  // the real-time clock line under the playback buttons
constexpr double kWindowHeight = 600;
constexpr double kMargin = 60;
constexpr double kSquare = 480;
constexpr double kSquarePitch = 570;
constexpr double kWideWidth = 780;
constexpr double kWidePitch = 840;

QRect twipsRect(double left, double top, double width, double height) {
  return QRect(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}

}  // namespace

ColumnPanel::ColumnPanel(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
}

void ColumnPanel::setColours(const QColor& background, const QColor& foreground) {
  m_background = background;
  m_foreground = foreground;
  update();
}

void ColumnPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), m_background);
  QColor line = m_foreground;
  line.setAlpha(80);
  p.setPen(QPen(line, 1));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

LeftColumn::LeftColumn(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Panel"));
  setAutoFillBackground(true);
  const int width = twipsToPx(kLeftColumnWidth);

  m_panel1 = new ColumnPanel(QStringLiteral("Panelillo1"), this);
  m_panel1->setGeometry(0, twipsToPx(kPanelTop), width, twipsToPx(kViewsHeight));
  for (int i = 0; i < 3; ++i) {
    auto* b = new FaceButton(core::indexedName("B_View", i), m_panel1);
    b->setCheckable(true);
    b->setIconSize(QSize(22, 22));
    b->setGeometry(twipsRect(kMargin + kSquarePitch * i, kMargin, kSquare, kSquare));
    m_views[std::size_t(i)] = b;
  }

  m_panel2 = new ColumnPanel(QStringLiteral("Panelillo2"), this);
  m_panel2->resize(width, twipsToPx(kButtonsHeight));
  for (int i = 0; i < 2; ++i) {
    auto* b = new FaceButton(core::indexedName("Boto_GM", i), m_panel2);
    b->setGeometry(twipsRect(kMargin + kWidePitch * i, kMargin, kWideWidth, 420));
    m_exports[std::size_t(i)] = b;
  }
  for (int i = 0; i < 3; ++i) {
    auto* b = new FaceButton(core::indexedName("EstatSys", i), m_panel2);
    b->setIconSize(QSize(20, 20));
    b->setGeometry(twipsRect(kMargin + kSquarePitch * i, 570, kSquare, kSquare));
    m_playback[std::size_t(i)] = b;
  }
  m_playClock = new QLabel(m_panel2);
  m_playClock->setObjectName(QStringLiteral("PlayClock"));
  m_playClock->setAlignment(Qt::AlignCenter);
  m_playClock->setGeometry(twipsRect(kMargin, kButtonsHeight - 30, kLeftColumnWidth - 2 * kMargin, kPlayClockHeight - 30));
  m_playClock->hide();

  m_panel3 = new ColumnPanel(QStringLiteral("Panelillo3"), this);
  m_panel3->resize(width, twipsToPx(kWindowHeight));
  for (int i = 0; i < 2; ++i) {
    auto* b = new FaceButton(core::indexedName("Enfinestrar", i), m_panel3);
    b->setIconSize(QSize(24, 24));
    b->setGeometry(twipsRect(kMargin + kWidePitch * i, kMargin, kWideWidth, kSquare));
    m_window[std::size_t(i)] = b;
  }

  m_info = new ColumnPanel(QStringLiteral("PanelInfo"), this);
  m_info->resize(width, twipsToPx(legendHeight(0)));
  QFont legendFont = font();
  legendFont.setPointSizeF(8.5);
  legendFont.setBold(true);
  for (int k = 0; k < 25; ++k) {
    auto* label = new QLabel(m_info);
    label->setObjectName(core::indexedName("Label1", k));
    label->setFont(legendFont);
    label->setGeometry(twipsRect(kLegendLabelLeft, kLegendLabelTop + kLegendLabelPitch * k, kLegendLabelWidth,
                                 kLegendLabelHeight));
    label->hide();
    m_labels[std::size_t(k)] = label;
  }
  hidePanels();
  setColours(Qt::black, QColor(0, 255, 0), Qt::black);
}

void LeftColumn::hidePanels() {
  for (QWidget* w : {m_panel1, m_panel2, m_panel3, m_info}) w->hide();
}

void LeftColumn::clearLegend() {
  for (QLabel* l : m_labels) l->hide();
  m_legendCount = 0;
}

int LeftColumn::setLegend(const std::vector<LegendEntry>& legend) {
  if (m_spread) spreadReadout(false);
  clearLegend();
  const int count = std::min<int>(int(legend.size()), int(m_labels.size()));
  for (int k = 0; k < count; ++k) {
    QLabel* label = m_labels[std::size_t(k)];
    label->setText(legend[std::size_t(k)].name);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, legend[std::size_t(k)].colour);
    label->setPalette(p);
    label->show();
  }
  m_legendCount = count;
  m_legendNames.clear();
  for (int k = 0; k < count; ++k) m_legendNames.push_back(legend[std::size_t(k)].name);
  m_info->resize(m_info->width(), twipsToPx(legendHeight(count)));
  return count;
}

void LeftColumn::setReadout(const QStringList& texts, const QString& timeText) {
  if (texts.isEmpty()) {
    if (!m_spread) return;
    for (int k = 0; k < m_legendCount; ++k) m_labels[std::size_t(k)]->setText(m_legendNames[std::size_t(k)]);
    if (m_legendCount < int(m_labels.size())) m_labels[std::size_t(m_legendCount)]->hide();
    m_info->resize(m_info->width(), twipsToPx(legendHeight(m_legendCount)));
    spreadReadout(false);
    return;
  }
  for (int k = 0; k < m_legendCount && k < int(texts.size()); ++k) m_labels[std::size_t(k)]->setText(texts[k]);
  if (m_legendCount < int(m_labels.size())) {
    QLabel* time = m_labels[std::size_t(m_legendCount)];
    time->setText(timeText);
    QPalette p = time->palette();
    p.setColor(QPalette::WindowText, m_foreground);
    time->setPalette(p);
    time->show();
    m_info->resize(m_info->width(), twipsToPx(legendHeight(m_legendCount + 1)));
    m_info->raise();
  }
  spreadReadout(true);
}

void LeftColumn::spreadReadout(bool on) {
  const int labelWidth = twipsToPx(kLegendLabelWidth);
  const int columnWidth = twipsToPx(kLeftColumnWidth);
  if (!on) {
    for (QLabel* l : m_labels) l->resize(labelWidth, l->height());
    m_info->setGeometry(0, m_infoTop, columnWidth, m_info->height());
    clearMask();
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Unless the column was placed anew meanwhile, it gets its own height back.
    resize(columnWidth, height() == m_spreadHeight ? m_columnHeight : height());
    m_spread = false;
    return;
  }
  if (!m_spread) m_columnHeight = height();
  m_spread = true;
  // Wide enough for the longest text, never narrower than a moment ago: the panel does not
  // jitter as the pointer moves.
  int widest = std::max(labelWidth, m_labels[0]->width());
  for (int k = 0; k <= m_legendCount && k < int(m_labels.size()); ++k)
    widest = std::max(widest, m_labels[std::size_t(k)]->sizeHint().width());
  for (QLabel* l : m_labels) l->resize(widest, l->height());
  const int infoWidth = std::max(columnWidth, m_labels[0]->x() + widest + 2 * twipsToPx(kLegendLabelLeft));
  // The time line below the channels: the legend reaches below the column where the window has
  // room, else it rises over the buttons above it.
  const int room = parentWidget() ? parentWidget()->height() - y() : m_columnHeight;
  const int top = std::max(0, std::min(m_infoTop, std::max(room, m_columnHeight) - m_info->height()));
  m_info->setGeometry(0, top, infoWidth, m_info->height());
  // Past the column's edge only the legend shows, over the graph, and the pointer keeps
  // hovering the graph beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  m_spreadHeight = std::max(m_columnHeight, top + m_info->height());
  resize(std::max(columnWidth, infoWidth), m_spreadHeight);
  setMask(QRegion(0, 0, columnWidth, m_columnHeight) + QRegion(m_info->geometry()));
  raise();
}

double LeftColumn::infoHeightTwips() const { return legendHeight(m_legendCount); }
double LeftColumn::buttonsHeightTwips() const {
  return m_playClock->isHidden() ? kButtonsHeight : kButtonsHeight + kPlayClockHeight;
}

void LeftColumn::setPlayClock(const QString& text) {
  m_playClock->setText(text);
  if (text.isEmpty() == m_playClock->isHidden()) return;
  m_playClock->setVisible(!text.isEmpty());
  m_panel2->resize(m_panel2->width(), twipsToPx(buttonsHeightTwips()));
}
double LeftColumn::windowHeightTwips() const { return kWindowHeight; }

void LeftColumn::place(const LeftColumnPlacement& placement) {
  m_panel1->show();
  m_infoTop = twipsToPx(placement.infoTop);
  m_info->move(0, m_infoTop);
  m_panel2->move(0, twipsToPx(placement.buttonsTop));
  m_panel3->move(0, twipsToPx(placement.windowTop));
  m_info->setVisible(placement.infoShown);
  m_panel2->setVisible(placement.buttonsShown);
  m_panel3->setVisible(placement.windowShown);
}

void LeftColumn::setColours(const QColor& background, const QColor& foreground, const QColor& legendBackground) {
  QPalette p = palette();
  p.setColor(QPalette::Window, background);
  p.setColor(QPalette::WindowText, foreground);
  setPalette(p);
  for (ColumnPanel* c : {m_panel1, m_panel2, m_panel3}) c->setColours(background, foreground);
  m_info->setColours(legendBackground, foreground);
  m_foreground = foreground;
  QPalette clock = m_playClock->palette();
  clock.setColor(QPalette::WindowText, foreground);
  m_playClock->setPalette(clock);
  for (FaceButton* b : m_exports) {
    b->setBackColour(background);
    b->setForeColour(foreground);
  }
  for (FaceButton* b : m_playback) {
    b->setBackColour(background);
    b->setForeColour(foreground);
  }
  for (int i = 0; i < 3; ++i) m_views[std::size_t(i)]->setIcon(viewFace(i, Qt::black));
  for (int i = 0; i < 2; ++i) m_window[std::size_t(i)]->setIcon(windowModeFace(i, Qt::black));
}

}  // namespace views
