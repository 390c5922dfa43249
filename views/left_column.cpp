/*
 * Builds the column beside the graph: panels of view, export, playback and window-mode buttons,
 * and a legend whose labels double as the readout. Sizes are designed in twips and turned into
 * pixels here. The owner asks for the panel heights, works out a placement and hands it to
 * place(), which moves and shows the panels. setLegend() stores names and colours, and
 * setReadout() temporarily replaces the label texts with values and later restores them from what
 * was stored.
 */
#include "left_column.h"

#include "button_faces.h"
#include "core/control_names.h"
#include "core/twips.h"
#include "designed_layout.h"
#include "face_button.h"
#include "readable_colour.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>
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
// Two wide buttons start at 60 and 900 and end at 1680, the same right edge as three square ones
// starting at 60, 630 and 1200.
constexpr double kWidePitch = 840;
constexpr double kSmallestReadoutPoints = 7.0;

// A panel's rows from the designed top margin down; the panel keeps the size it is given.
QVBoxLayout* panelRows(QWidget* panel) {
  auto* rows = new QVBoxLayout(panel);
  // With the default constraint the layout would impose its own minimum size on the panel.
  rows->setSizeConstraint(QLayout::SetNoConstraint);
  rows->setContentsMargins(0, px(kMargin), 0, 0);
  rows->setSpacing(0);
  return rows;
}

QRect twipsRect(double left, double top, double width, double height) {
  return QRect(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}

}  // namespace

ColumnPanel::ColumnPanel(const QString& name, QWidget* parent) : QWidget(parent) { setObjectName(name); }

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
  // The half-pixel inset centres the one-pixel line on the outermost pixels, so the widget's edge
  // does not cut it.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

LeftColumn::LeftColumn(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Panel"));
  setAutoFillBackground(true);
  const int width = twipsToPx(kLeftColumnWidth);

  // Each panel's buttons in rows at their designed places; the panels themselves follow the views.
  m_viewsPanel = new ColumnPanel(QStringLiteral("Panelillo1"), this);
  m_viewsPanel->setGeometry(0, twipsToPx(kPanelTop), width, twipsToPx(kViewsHeight));
  for (int i = 0; i < 3; ++i) {
    auto* b = new FaceButton(core::indexedName("B_View", i), m_viewsPanel);
    b->setCheckable(true);
    b->setIconSize(QSize(22, 22));
    m_views[std::size_t(i)] = b;
  }
  QVBoxLayout* viewRows = panelRows(m_viewsPanel);
  viewRows->addLayout(placedLine(0, {{m_views[0], kMargin, kSquare, kSquare},
                                     {m_views[1], kMargin + kSquarePitch, kSquare, kSquare},
                                     {m_views[2], kMargin + 2 * kSquarePitch, kSquare, kSquare}}));
  viewRows->addStretch();

  m_buttonsPanel = new ColumnPanel(QStringLiteral("Panelillo2"), this);
  m_buttonsPanel->resize(width, twipsToPx(kButtonsHeight));
  for (int i = 0; i < 2; ++i)
    m_exports[std::size_t(i)] = new FaceButton(core::indexedName("Boto_GM", i), m_buttonsPanel);
  for (int i = 0; i < 3; ++i) {
    auto* b = new FaceButton(core::indexedName("EstatSys", i), m_buttonsPanel);
    b->setIconSize(QSize(20, 20));
    m_playback[std::size_t(i)] = b;
  }
  m_playClock = new QLabel(m_buttonsPanel);
  m_playClock->setObjectName(QStringLiteral("PlayClock"));
  m_playClock->setAlignment(Qt::AlignCenter);
  m_playClock->hide();
  QVBoxLayout* buttonRows = panelRows(m_buttonsPanel);
  buttonRows->addLayout(
      placedLine(0, {{m_exports[0], kMargin, kWideWidth, 420}, {m_exports[1], kMargin + kWidePitch, kWideWidth, 420}}));
  // The exports end at 480 twips and the playback row starts at 570. Subtracting the converted
  // positions, instead of converting the 90 between them, keeps rounding from shifting the row.
  buttonRows->addSpacing(px(570) - px(kMargin + 420));
  buttonRows->addLayout(placedLine(0, {{m_playback[0], kMargin, kSquare, kSquare},
                                       {m_playback[1], kMargin + kSquarePitch, kSquare, kSquare},
                                       {m_playback[2], kMargin + 2 * kSquarePitch, kSquare, kSquare}}));
  // The real-time clock, shown while playing, in a line the panel grows by.
  buttonRows->addSpacing(px(kButtonsHeight - 30) - px(570 + kSquare));
  // This line runs from 1080 to 1290 twips, beyond the panel's usual 1110, so it fits only after
  // setPlayClock() has grown the panel to 1350.
  buttonRows->addLayout(placedLine(0, {{m_playClock, kMargin, kLeftColumnWidth - 2 * kMargin, kPlayClockHeight - 30}}));
  buttonRows->addStretch();

  m_windowModePanel = new ColumnPanel(QStringLiteral("Panelillo3"), this);
  m_windowModePanel->resize(width, twipsToPx(kWindowHeight));
  for (int i = 0; i < 2; ++i) {
    auto* b = new FaceButton(core::indexedName("Enfinestrar", i), m_windowModePanel);
    b->setIconSize(QSize(24, 24));
    m_window[std::size_t(i)] = b;
  }
  QVBoxLayout* windowRows = panelRows(m_windowModePanel);
  windowRows->addLayout(placedLine(
      0, {{m_window[0], kMargin, kWideWidth, kSquare}, {m_window[1], kMargin + kWidePitch, kWideWidth, kSquare}}));
  windowRows->addStretch();

  m_info = new ColumnPanel(QStringLiteral("PanelInfo"), this);
  m_info->resize(width, twipsToPx(legendHeight(0)));
  m_legendFont = font();
  m_legendFont.setPointSizeF(8.5);
  m_legendFont.setBold(true);
  // All the labels are made once and hidden; setLegend() shows as many as it needs, and the
  // readout borrows the next one for the time.
  for (int k = 0; k < 25; ++k) {
    auto* label = new QLabel(m_info);
    label->setObjectName(core::indexedName("Label1", k));
    label->setFont(m_legendFont);
    label->setGeometry(
        twipsRect(kLegendLabelLeft, kLegendLabelTop + kLegendLabelPitch * k, kLegendLabelWidth, kLegendLabelHeight));
    label->hide();
    m_labels[std::size_t(k)] = label;
  }
  hidePanels();
  // Has to come after every panel, button and the clock exist, as it touches them all.
  setColours(Qt::black, QColor(0, 255, 0), Qt::black);
}

void LeftColumn::hidePanels() {
  for (QWidget* w : {m_viewsPanel, m_buttonsPanel, m_windowModePanel, m_info}) w->hide();
}

void LeftColumn::clearLegend() {
  for (QLabel* l : m_labels) l->hide();
  m_legendCount = 0;
}

int LeftColumn::setLegend(const std::vector<LegendEntry>& legend) {
  // The old readout is undone first, while the stored names and count still belong to the labels
  // it changed.
  if (m_readoutShown) setReadout({}, {});
  clearLegend();
  // Entries beyond the 25 labels are left out; the returned count tells how many are shown.
  const int count = std::min<int>(int(legend.size()), int(m_labels.size()));
  m_legendNames.clear();
  m_legendColours.clear();
  for (int k = 0; k < count; ++k) {
    QLabel* label = m_labels[std::size_t(k)];
    label->setText(legend[std::size_t(k)].name);
    m_legendNames.push_back(legend[std::size_t(k)].name);
    m_legendColours.push_back(legend[std::size_t(k)].colour);
    label->show();
  }
  m_legendCount = count;
  // Needs the new count set above, since it colours just that many labels.
  colourLegend();
  m_info->resize(m_info->width(), twipsToPx(legendHeight(count)));
  return count;
}

// Gives the channel's colour as it was passed in, not the shade the label may use for legibility.
// Beyond the stored colours it reads the label's palette, so k must still be a valid label index.
QColor LeftColumn::legendColour(int k) const {
  if (k >= 0 && k < int(m_legendColours.size())) return m_legendColours[std::size_t(k)];
  return m_labels[std::size_t(k)]->palette().color(QPalette::WindowText);
}

void LeftColumn::colourLegend() {
  for (int k = 0; k < m_legendCount; ++k) {
    QLabel* label = m_labels[std::size_t(k)];
    QPalette p = label->palette();
    // Starts from the stored colour each time, so repeated background changes do not add up.
    p.setColor(QPalette::WindowText, readableOn(m_legendColours[std::size_t(k)], m_legendBackground));
    label->setPalette(p);
  }
}

// Fits head and rest into the width by shortening the head and keeping the rest whole. If dropHead
// is set, or not even one letter and an ellipsis of the head fit, only the rest is returned,
// trimmed and cut if necessary.
QString fittedText(const QFontMetrics& metrics, int width, const QString& head, const QString& rest, bool dropHead) {
  const QString whole = head + rest;
  if (metrics.horizontalAdvance(whole) <= width) return whole;
  const int headRoom = width - metrics.horizontalAdvance(rest);
  if (!dropHead && headRoom >= metrics.horizontalAdvance(head.left(1) + QChar(0x2026))) {
    // "GPS Speed" and "GPS Height" stay apart as "GPS S" and "GPS H" before either is cut.
    const QStringList words = head.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // value(0) yields an empty string when the head has no words. For "GPS Speed" the loop adds "
    // S", and with the rest " 12.5" the result is "GPS S 12.5".
    QString initials = words.value(0);
    for (qsizetype w = 1; w < words.size(); ++w) initials += QLatin1Char(' ') + words[w].left(1);
    if (words.size() > 1 && metrics.horizontalAdvance(initials) <= headRoom) return initials + rest;
    return metrics.elidedText(head, Qt::ElideRight, headRoom) + rest;
  }
  return metrics.elidedText(rest.trimmed(), Qt::ElideRight, width);
}

void LeftColumn::fitLabel(QLabel* label, int width, const QString& head, const QString& rest, bool dropHead) {
  label->resize(width, label->height());
  // A little smaller type first: the whole text is best; only then is the name shortened.
  QFont font = m_legendFont;
  // Tries 8.5, 8.0, 7.5 and 7.0 points and stays at 7.0 if none fits. Starting from the legend's
  // font and not the label's current one lets the type grow again when a text gets shorter.
  for (double size = m_legendFont.pointSizeF(); size >= kSmallestReadoutPoints; size -= 0.5) {
    font.setPointSizeF(size);
    if (QFontMetrics(font).horizontalAdvance(head + rest) <= width) break;
  }
  label->setFont(font);
  label->setText(fittedText(QFontMetrics(font), width, head, rest, dropHead));
}

// Empty texts end the readout and bring the legend back; otherwise the labels show the given
// texts, one per channel in legend order, with the time in the label after them.
void LeftColumn::setReadout(const QStringList& texts, const QString& timeText) {
  const int labelWidth = twipsToPx(kLegendLabelWidth);
  if (texts.isEmpty()) {
    if (!m_readoutShown) return;
    for (int k = 0; k < m_legendCount; ++k) m_labels[std::size_t(k)]->setText(m_legendNames[std::size_t(k)]);
    // The label after the last channel held the time. With all 25 labels used by channels there
    // was none to hide.
    if (m_legendCount < int(m_labels.size())) m_labels[std::size_t(m_legendCount)]->hide();
    for (QLabel* l : m_labels) {
      l->resize(labelWidth, l->height());
      l->setFont(m_legendFont);
    }
    // Returns the legend to the place and height it had before the time line was added.
    m_info->setGeometry(0, m_infoTop, m_info->width(), twipsToPx(legendHeight(m_legendCount)));
    m_readoutShown = false;
    return;
  }
  // The labels take the legend's whole inner width; the legend itself stays as wide as the column.
  const int width = m_info->width() - 2 * twipsToPx(kLegendLabelLeft);
  for (int k = 0; k < m_legendCount && k < int(texts.size()); ++k) {
    const QString& name = m_legendNames[std::size_t(k)];
    const QString& text = texts[k];
    // A text that begins with the channel's name is split so that the name gives way before the
    // value: "GPS Speed 12.5" becomes "GPS Speed" and " 12.5". Any other text is treated as all
    // value.
    const bool named = text.startsWith(name);
    fitLabel(m_labels[std::size_t(k)], width, named ? name : QString(), named ? text.mid(name.size()) : text, false);
  }
  if (m_legendCount < int(m_labels.size())) {
    QLabel* time = m_labels[std::size_t(m_legendCount)];
    // Splits at the first blank, so that in a narrow column "Time 12:34" loses its first word
    // entirely and shows "12:34".
    const qsizetype blank = timeText.indexOf(QLatin1Char(' '));
    fitLabel(time, width, blank < 0 ? QString() : timeText.left(blank), blank < 0 ? timeText : timeText.mid(blank),
             true);
    QPalette p = time->palette();
    // An earlier, longer legend may have left a channel's colour on this label.
    p.setColor(QPalette::WindowText, m_foreground);
    time->setPalette(p);
    time->show();
    // One line more: below the column where it has room, else rising over the buttons above.
    const int height = twipsToPx(legendHeight(m_legendCount + 1));
    // In a column 700 pixels high, a legend resting at 500 that needs 230 rises to 470; one taller
    // than the column starts at 0.
    const int top = std::max(0, std::min(m_infoTop, this->height() - height));
    m_info->setGeometry(0, top, m_info->width(), height);
    // Having risen, it may overlap a sibling panel and must lie on top of it.
    m_info->raise();
  }
  m_readoutShown = true;
}

// Leaves out the readout's extra time line, which setReadout() makes room for by itself.
double LeftColumn::infoHeightTwips() const { return legendHeight(m_legendCount); }
double LeftColumn::buttonsHeightTwips() const {
  return m_playClock->isHidden() ? kButtonsHeight : kButtonsHeight + kPlayClockHeight;
}

void LeftColumn::setPlayClock(const QString& text) {
  m_playClock->setText(text);
  // True when the clock is already in the state the text calls for, so a running clock changes
  // only its text and the panel is not resized at each update.
  if (text.isEmpty() == m_playClock->isHidden()) return;
  // Comes before the resize because buttonsHeightTwips() looks at whether the clock is hidden. The
  // panels below stay where they are until place() is called again.
  m_playClock->setVisible(!text.isEmpty());
  m_buttonsPanel->resize(m_buttonsPanel->width(), twipsToPx(buttonsHeightTwips()));
}
double LeftColumn::windowHeightTwips() const { return kWindowHeight; }

void LeftColumn::place(const LeftColumnPlacement& placement) {
  m_viewsPanel->show();
  // Remembered as the legend's resting place, from which setReadout() may lift it and to which it
  // returns.
  m_infoTop = twipsToPx(placement.infoTop);
  m_info->move(0, m_infoTop);
  m_buttonsPanel->move(0, twipsToPx(placement.buttonsTop));
  m_windowModePanel->move(0, twipsToPx(placement.windowTop));
  m_info->setVisible(placement.infoShown);
  m_buttonsPanel->setVisible(placement.buttonsShown);
  m_windowModePanel->setVisible(placement.windowShown);
}

void LeftColumn::setColours(const QColor& background, const QColor& foreground, const QColor& legendBackground) {
  QPalette p = palette();
  p.setColor(QPalette::Window, background);
  p.setColor(QPalette::WindowText, foreground);
  setPalette(p);
  for (ColumnPanel* c : {m_viewsPanel, m_buttonsPanel, m_windowModePanel}) c->setColours(background, foreground);
  m_info->setColours(legendBackground, foreground);
  m_foreground = foreground;
  QPalette clock = m_playClock->palette();
  clock.setColor(QPalette::WindowText, foreground);
  m_playClock->setPalette(clock);
  // Must be set before colourLegend(), which picks each label's shade against it.
  m_legendBackground = legendBackground;
  colourLegend();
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
