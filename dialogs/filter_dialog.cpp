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

namespace dialogs {

namespace {
constexpr int kClientWidth = 1740;
constexpr int kClientHeight = 8265;
constexpr int kBoxLeft = 90;
constexpr int kBoxWidth = 1500;
constexpr int kBoxStep = 300;
constexpr int kOkTop = 7680;
constexpr int kOkHeight = 405;
constexpr int kRightMargin = 150;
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
  fixClientTwips(this, kClientWidth, kClientHeight);
  for (int i = 0; i < logdata::kMaxColumns; ++i) {
    m_check1[i] = new QCheckBox(this);
    m_check1[i]->setObjectName(core::indexedName("Check1", i));
    placeTwips(m_check1[i], kBoxLeft, 150 + kBoxStep * i, kBoxWidth, 285);
    m_check1[i]->hide();
  }
  m_command1 = new QPushButton(QStringLiteral("OK"), this);
  m_command1->setObjectName(QStringLiteral("Command1"));
  m_command1->setAutoDefault(false);
  QFont big = f;
  big.setBold(true);
  big.setPointSize(10);
  m_command1->setFont(big);
  placeTwips(m_command1, kBoxLeft, kOkTop, kBoxWidth, kOkHeight);
  connect(m_command1, &QPushButton::clicked, this, &FilterDialog::pressOk);
  if (mainWindow) connect(mainWindow, &QObject::destroyed, this, [this] { delete this; });

  // Loading.
  const logdata::ColumnTable& table = m_session->columns();
  const std::optional<QColor> background = settingColour(core::setting::ColorBGraphicPanel);
  int widest = kBoxWidth;
  for (; m_columns < logdata::kMaxColumns && table[m_columns].present; ++m_columns) {
    const logdata::Column& column = table[m_columns];
    QCheckBox* box = m_check1[m_columns];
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
  if (widest > kBoxWidth) {
    for (QCheckBox* box : m_check1) box->resize(core::twipsToPx(widest), box->height());
    m_command1->resize(core::twipsToPx(widest), m_command1->height());
    setFixedWidth(core::twipsToPx(kBoxLeft + widest + kRightMargin));
  }
  if (background) setBackground(this, *background);
  if (m_columns < logdata::kMaxColumns) m_command1->move(m_command1->x(), m_check1[m_columns]->y());
  setFixedHeight(core::twipsToPx(topTwips(m_command1) + kOkHeight + 100));
}

void FilterDialog::pressOk() {
  logdata::ColumnTable& table = m_session->columns();
  for (int i = 0; i < m_columns; ++i) {
    const QString ticked = core::flagText(m_check1[i]->isChecked());
    core::writeSetting(core::filterSettingName(i), ticked);
    table[i].filter = ticked;
  }
  // The main window follows the change and is enabled again.
  if (m_session) m_session->changeFilters();
  else enableAndActivate(m_mainWindow);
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
