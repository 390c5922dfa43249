#include "filter_dialog.h"

#include "session/log_session.h"

#include "core/control_names.h"
#include "core/settings.h"
#include "core/twips.h"
#include "core/utilities.h"
#include "dialogs/dialog_support.h"
#include "logdata/column_table.h"
#include "views/readable_colour.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

using core::twipsToPx;

namespace {
// Designed sizes, twips.
constexpr int kBoxLeft = 90;
constexpr int kBoxTop = 150;
constexpr int kBoxWidth = 1500;
constexpr int kBoxHeight = 285;
constexpr int kBoxStep = 300;
constexpr int kOkTop = 7680;
constexpr int kOkHeight = 405;
constexpr int kRightMargin = 150;
constexpr int kBottomMargin = 100;
constexpr int kOffsetTop = 650;
constexpr int kOffsetLeft = 1500;
}  // namespace

FilterDialog::FilterDialog(QWidget* mainWindow, session::LogSession& session)
    : QDialog(nullptr), m_mainWindow(mainWindow), m_session(&session) {
  setObjectName(QStringLiteral("Filtrar"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  // Without a title bar it could not be brought back from behind the window it blocks.
  ownBy(this, mainWindow);
  setAttribute(Qt::WA_DeleteOnClose);
  QFont f = font();
  f.setPointSize(8);
  setFont(f);
  // A column of boxes on a 300-twip pitch with OK under the last shown one; hidden boxes take no room.
  auto* boxColumn = new QVBoxLayout(this);
  boxColumn->setContentsMargins(twipsToPx(kBoxLeft), twipsToPx(kBoxTop), twipsToPx(kRightMargin),
                                twipsToPx(kBottomMargin));
  boxColumn->setSpacing(twipsToPx(kBoxStep - kBoxHeight));
  boxColumn->setSizeConstraint(QLayout::SetFixedSize);
  for (int i = 0; i < logdata::kMaxColumns; ++i) {
    m_channelBoxes[i] = new QCheckBox(this);
    m_channelBoxes[i]->setObjectName(core::indexedName("Check1", i));
    m_channelBoxes[i]->setFixedSize(twipsToPx(kBoxWidth), twipsToPx(kBoxHeight));
    m_channelBoxes[i]->hide();
    boxColumn->addWidget(m_channelBoxes[i]);
  }
  m_okButton = new QPushButton(QStringLiteral("OK"), this);
  m_okButton->setObjectName(QStringLiteral("Command1"));
  m_okButton->setAutoDefault(false);
  QFont big = f;
  big.setBold(true);
  big.setPointSize(10);
  m_okButton->setFont(big);
  m_okButton->setFixedSize(twipsToPx(kBoxWidth), twipsToPx(kOkHeight));
  m_okGap = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  boxColumn->addItem(m_okGap);
  boxColumn->addWidget(m_okButton);
  connect(m_okButton, &QPushButton::clicked, this, &FilterDialog::pressOk);
  if (mainWindow) connect(mainWindow, &QObject::destroyed, this, [this] { delete this; });

  // Loading.
  const logdata::ColumnTable& table = m_session->columns();
  const std::optional<QColor> background = settingColour(core::setting::ColorBGraphicPanel);
  int widest = kBoxWidth;
  for (; m_columns < logdata::kMaxColumns && table[m_columns].present; ++m_columns) {
    const logdata::Column& column = table[m_columns];
    QCheckBox* box = m_channelBoxes[m_columns];
    box->setText(column.name);
    box->setChecked(column.shown());
    box->show();
    // The name in its channel's colour, lightened where the panel colour would swallow it.
    if (const auto c = colourText(column.colour))
      setTextColour(box, views::readableOn(*c, background.value_or(palette().color(QPalette::Window))));
    if (column.graphable <= 0) {
      QFont bold = box->font();
      bold.setBold(true);
      box->setFont(bold);
    }
    widest = std::max(widest, static_cast<int>(core::pixelsToTwips(box->sizeHint().width())));
  }
  // A channel name longer than the designed box widens the boxes rather than being cut.
  for (QCheckBox* box : m_channelBoxes) box->setFixedWidth(twipsToPx(widest));
  m_okButton->setFixedWidth(twipsToPx(widest));
  if (background) setBackground(this, *background);
  // With every box shown OK keeps its designed top, a little lower than the next box's would be.
  if (m_columns == logdata::kMaxColumns) {
    const int lastBoxBottom = kBoxTop + kBoxStep * (logdata::kMaxColumns - 1) + kBoxHeight;
    m_okGap->changeSize(0, twipsToPx(kOkTop) - twipsToPx(lastBoxBottom) - boxColumn->spacing(), QSizePolicy::Fixed,
                        QSizePolicy::Fixed);
    boxColumn->invalidate();
  }
  boxColumn->activate();
}

void FilterDialog::pressOk() {
  logdata::ColumnTable& table = m_session->columns();
  for (int i = 0; i < m_columns; ++i) {
    const QString ticked = core::flagText(m_channelBoxes[i]->isChecked());
    core::writeSetting(core::filterSettingName(i), ticked);
    table[i].filter = ticked;
  }
  // The main window follows the change and is enabled again.
  if (m_session)
    m_session->changeFilters();
  else
    enableAndActivate(m_mainWindow);
  close();
}

void FilterDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    enableAndActivate(m_mainWindow);
    close();
    return;
  }
  event->accept();
}

void FilterDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // The border shape along the edge: grey, two pixels wide.
  QPainter p(this);
  p.setPen(QPen(QColor(128, 128, 128), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

FilterDialog* openFilters(QWidget* mainWindow, session::LogSession& session) {
  auto* dialog = new FilterDialog(mainWindow, session);
  if (mainWindow) {
    const QPoint origin = mainWindow->frameGeometry().topLeft();
    dialog->move(origin.x() + core::twipsToPx(kOffsetLeft), origin.y() + core::twipsToPx(kOffsetTop));
    blockInput(mainWindow);
  }
  dialog->show();
  return dialog;
}

}  // namespace dialogs
