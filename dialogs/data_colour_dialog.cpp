#include "data_colour_dialog.h"

#include "core/catalog.h"
#include "core/control_names.h"
#include "core/settings.h"
#include "core/twips.h"
#include "dialogs/dialog_support.h"
#include "session/log_session.h"
#include "logdata/column_table.h"
#include "platform/services.h"
#include "views/colour_number.h"
#include "views/designed_layout.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace dialogs {

namespace {
using views::fixedSize;
using views::px;
constexpr int kClientWidth = 2535;
constexpr int kClientHeight = 9000;
constexpr int kButtonLeft = 90;
constexpr int kFirstRowTop = 120;
constexpr int kRowStep = 330;
constexpr int kButtonSide = 345;
constexpr int kLabelLeft = 510;
constexpr int kLabelDrop = 60;  // a label stands this much below its button's top
constexpr int kLabelWidth = 1845;
constexpr int kLabelHeight = 255;
constexpr int kExitLeft = 390;
constexpr int kExitTop = 8460;
constexpr int kExitWidth = 1665;
constexpr int kExitHeight = 435;
// The form is 700 twips taller than the exit button's bottom, title bar included.
constexpr int kBelowExit = 700;
constexpr int kRightMargin = 180;

double rowTop(int row) { return kFirstRowTop + kRowStep * row; }
}  // namespace

DataColourDialog::DataColourDialog(QWidget* mainWindow, session::LogSession& session, QWidget* settingsDialog)
    : QDialog(nullptr), m_mainWindow(mainWindow), m_session(&session), m_settingsDialog(settingsDialog) {
  setObjectName(QStringLiteral("ConfigDataColor"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // In front of the settings dialog it blocks, which stays in front of the main window.
  ownBy(this, settingsDialog ? settingsDialog : mainWindow);
  setAttribute(Qt::WA_DeleteOnClose);
  QFont f = font();
  f.setPointSize(8);
  setFont(f);
  QFont bold = f;
  bold.setBold(true);
  // One row per channel on the pitch, the exit button under the last shown one; hidden rows take no room.
  auto* column = new QVBoxLayout(this);
  column->setSpacing(0);
  column->setSizeConstraint(QLayout::SetFixedSize);
  column->setContentsMargins(px(kButtonLeft), px(kFirstRowTop), px(kRightMargin),
                             px(kExitHeight + kBelowExit - kTitleBarTwips) - px(kExitHeight));
  const int pitch = px(kRowStep);
  for (int i = 0; i < logdata::kMaxColumns; ++i) {
    m_colourButtons[i] = new QPushButton(QStringLiteral("C"), this);
    m_colourButtons[i]->setObjectName(core::indexedName("Command1", i));
    m_colourButtons[i]->setToolTip(QStringLiteral("Set color"));
    m_colourButtons[i]->setAutoDefault(false);
    m_colourButtons[i]->hide();
    connect(m_colourButtons[i], &QPushButton::clicked, this, [this, i] { chooseColour(i); });
    m_channelLabels[i] = new QLabel(this);
    m_channelLabels[i]->setObjectName(core::indexedName("Label1", i));
    m_channelLabels[i]->setFont(bold);
    m_channelLabels[i]->hide();
    // A little taller than the row pitch: neighbouring buttons share their border line.
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addItem(views::inCell(fixedSize(m_colourButtons[i], kButtonSide, kButtonSide), {0, 0}, pitch));
    const QPoint labelOffset(px(kLabelLeft) - px(kButtonLeft + kButtonSide),
                             px(rowTop(i) + kLabelDrop) - px(rowTop(i)));
    row->addItem(views::inCell(fixedSize(m_channelLabels[i], kLabelWidth, kLabelHeight), labelOffset, pitch));
    row->addStretch();
    column->addLayout(row);
  }
  m_exitGap = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  column->addItem(m_exitGap);
  m_exitButton = new QPushButton(this);
  m_exitButton->setObjectName(QStringLiteral("Command2"));
  m_exitButton->setAutoDefault(false);
  column->addLayout(views::placedLine(kButtonLeft, {{m_exitButton, kExitLeft, kExitWidth, kExitHeight}}));
  connect(m_exitButton, &QPushButton::clicked, this, &DataColourDialog::pressExit);
  connect(this, &QDialog::finished, this, [this] { unload(); });

  // Loading: centred at the designed size, before the rows are counted.
  resize(px(kClientWidth), px(kClientHeight));
  centreOnScreen(this);
  const logdata::ColumnTable& table = m_session->columns();
  int n = 0;
  int widest = kLabelWidth;
  for (; n < logdata::kMaxColumns && table[n].present; ++n) {
    QLabel* label = m_channelLabels[n];
    label->setText(table[n].name);
    label->show();
    m_colourButtons[n]->show();
    if (const auto c = colourText(table[n].colour)) setTextColour(label, *c);
    QFont italic = label->font();
    italic.setItalic(true);
    label->setFont(italic);
    widest = std::max(widest, static_cast<int>(core::pixelsToTwips(label->sizeHint().width())));
  }
  // A channel name longer than the designed row widens the rows rather than being cut.
  for (QLabel* label : m_channelLabels) label->setFixedWidth(px(widest));
  if (const auto c = settingColour(core::setting::ColorBGraphicPanel)) setBackground(this, *c);
  // The exit button takes the place of the first unused row's label; with every row used it keeps
  // its designed top, a little lower.
  const double exitTop = n < logdata::kMaxColumns ? rowTop(n) + kLabelDrop : kExitTop;
  m_exitGap->changeSize(0, px(exitTop) - px(rowTop(n)), QSizePolicy::Fixed, QSizePolicy::Fixed);
  column->invalidate();
  column->activate();
  setWindowTitle(core::tr(53));
  m_exitButton->setText(core::tr(8));
}

DataColourDialog::~DataColourDialog() { unload(); }

void DataColourDialog::chooseColour(int row) {
  QLabel* label = m_channelLabels[row];
  const quint32 current = views::numberFromColour(label->palette().color(QPalette::WindowText));
  // A cancelled colour dialog changes nothing.
  const std::optional<quint32> chosen = platform::services().colours->chooseColour(current);
  if (!chosen) return;
  setTextColour(label, views::colourFromNumber(*chosen));
  core::writeSetting(core::colorSettingName(label->text()), QString::number(*chosen));
}

void DataColourDialog::pressExit() {
  if (m_session) m_session->changeColours();
  accept();
}

void DataColourDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  event->accept();
}

void DataColourDialog::unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  enableAndActivate(m_settingsDialog);
}

}  // namespace dialogs
