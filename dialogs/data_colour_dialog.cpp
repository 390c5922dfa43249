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

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace dialogs {

namespace {
constexpr int kClientWidth = 2535;
constexpr int kClientHeight = 9000;
constexpr int kRowStep = 330;
constexpr int kButtonSide = 345;
constexpr int kLabelLeft = 510;
constexpr int kLabelWidth = 1845;
constexpr int kExitLeft = 390;
constexpr int kExitTop = 8460;
constexpr int kExitWidth = 1665;
constexpr int kExitHeight = 435;
constexpr int kRightMargin = 180;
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
  fixClientTwips(this, kClientWidth, kClientHeight);
  QFont bold = f;
  bold.setBold(true);
  for (int i = 0; i < logdata::kMaxColumns; ++i) {
    m_colourButtons[i] = new QPushButton(QStringLiteral("C"), this);
    m_colourButtons[i]->setObjectName(core::indexedName("Command1", i));
    m_colourButtons[i]->setToolTip(QStringLiteral("Set color"));
    m_colourButtons[i]->setAutoDefault(false);
    // A little taller than the row pitch: neighbouring buttons share their border line.
    placeTwips(m_colourButtons[i], 90, 120 + kRowStep * i, kButtonSide, kButtonSide);
    m_colourButtons[i]->hide();
    connect(m_colourButtons[i], &QPushButton::clicked, this, [this, i] { chooseColour(i); });
    m_channelLabels[i] = new QLabel(this);
    m_channelLabels[i]->setObjectName(core::indexedName("Label1", i));
    m_channelLabels[i]->setFont(bold);
    placeTwips(m_channelLabels[i], kLabelLeft, 180 + kRowStep * i, kLabelWidth, 255);
    m_channelLabels[i]->hide();
  }
  m_exitButton = new QPushButton(this);
  m_exitButton->setObjectName(QStringLiteral("Command2"));
  m_exitButton->setAutoDefault(false);
  placeTwips(m_exitButton, kExitLeft, kExitTop, kExitWidth, kExitHeight);
  connect(m_exitButton, &QPushButton::clicked, this, &DataColourDialog::pressExit);
  connect(this, &QDialog::finished, this, [this] { unload(); });

  // Loading.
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
  if (widest > kLabelWidth) {
    for (QLabel* label : m_channelLabels) label->resize(core::twipsToPx(widest), label->height());
    setFixedWidth(core::twipsToPx(kLabelLeft + widest + kRightMargin));
  }
  if (const auto c = settingColour(core::setting::ColorBGraphicPanel)) setBackground(this, *c);
  if (n < logdata::kMaxColumns) m_exitButton->move(m_exitButton->x(), m_channelLabels[n]->y());
  setFixedHeight(core::twipsToPx(topTwips(m_exitButton) + kExitHeight + 700 - kTitleBarTwips));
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
