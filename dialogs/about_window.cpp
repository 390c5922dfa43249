#include "about_window.h"

#include "core/catalog.h"
#include "core/twips.h"
#include "dialogs/dialog_support.h"
#include "views/designed_layout.h"

#include <QAction>
#include <QLabel>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

using views::placedLine;
using views::px;

namespace {
// Designed client size in twips, not counting the menu bar, whose height is added when the window
// is sized.
constexpr int kClientWidth = 6795;
constexpr int kClientHeight = 5910;
constexpr int kVersionMajor = AVELOR_VERSION_MAJOR;
constexpr int kVersionMinor = AVELOR_VERSION_MINOR;
constexpr int kVersionRevision = AVELOR_VERSION_PATCH;

QPointer<AboutWindow>& openWindow() {
  static QPointer<AboutWindow> window;
  return window;
}
}  // namespace

QString aboutText() {
  return QStringLiteral("Data viewer for Brennik Avelor V%1.%2.%3")
      .arg(kVersionMajor)
      .arg(kVersionMinor)
      .arg(kVersionRevision);
}

// No child of the main window: it stays usable while Settings or Filters disables that window.
AboutWindow::AboutWindow(QWidget* mainWindow) : QDialog(nullptr) {
  setObjectName(QStringLiteral("FormAbout"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
  setAttribute(Qt::WA_DeleteOnClose);
  ownBy(this, mainWindow);
  // Without a Qt parent nothing else would delete this window along with the main one. Passing
  // this as context drops the connection if the About window goes first.
  if (mainWindow) connect(mainWindow, &QObject::destroyed, this, [this] { delete this; });
  m_menuBar = new QMenuBar(this);
  m_menuBar->setObjectName(QStringLiteral("MenuBar"));
  QAction* exitItem = m_menuBar->addAction(core::tr(8));
  exitItem->setObjectName(QStringLiteral("M_exit"));
  connect(exitItem, &QAction::triggered, this, &QWidget::close);
  // Measured after the Exit item is added, because an empty bar gives a different size hint.
  const int menuHeight = m_menuBar->sizeHint().height();

  QFont large = font();
  large.setBold(true);
  large.setPointSize(16);
  QFont notice = large;
  notice.setPointSize(10);
  m_versionLabel = new QLabel(this);
  m_versionLabel->setObjectName(QStringLiteral("Label1"));
  m_versionLabel->setFont(large);
  m_versionLabel->setWordWrap(true);
  m_versionLabel->setAlignment(Qt::AlignCenter);
  m_copyrightLabel = new QLabel(this);
  m_copyrightLabel->setObjectName(QStringLiteral("Label2"));
  m_copyrightLabel->setFont(notice);
  m_copyrightLabel->setWordWrap(true);
  m_copyrightLabel->setAlignment(Qt::AlignCenter);
  m_copyrightLabel->setText(QStringLiteral("Copyright \u00A9 Brennik. All rights reserved."));
  for (QLabel* l : {m_versionLabel, m_copyrightLabel}) setTextColour(l, Qt::white);
  m_exitButton = new QPushButton(this);
  m_exitButton->setObjectName(QStringLiteral("Command1"));
  connect(m_exitButton, &QPushButton::clicked, this, &QWidget::close);

  // The menu bar on top; under it the version, the notice and Exit at their designed places. The
  // window may be resized freely: they keep their places.
  auto* rows = new QVBoxLayout(this);
  // Keeps the layout from forcing a minimum size on the window.
  rows->setSizeConstraint(QLayout::SetNoConstraint);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  rows->setMenuBar(m_menuBar);
  rows->addSpacing(px(480));
  rows->addLayout(placedLine(0, {{m_versionLabel, 270, 6135, 1065}}));
  // The gap is the next row's top less the end of the row above: 4200 - 480 - 1065 = 2655 twips.
  // Moving a row means changing the gaps on both sides of it.
  rows->addSpacing(px(4200) - px(480) - px(1065));
  rows->addLayout(placedLine(0, {{m_copyrightLabel, 420, 5925, 975}}));
  rows->addSpacing(px(5250) - px(4200) - px(975));
  rows->addLayout(placedLine(0, {{m_exitButton, 2430, 1965, 525}}));
  // Takes up extra height, so the rows above do not spread when the window grows.
  rows->addStretch();
  resize(px(kClientWidth), px(kClientHeight) + menuHeight);

  // Loading.
  centreOnScreen(this);
  exitItem->setText(core::tr(8));
  m_exitButton->setText(core::tr(8));
  setWindowTitle(core::tr(36));
  m_versionLabel->setText(aboutText());
}

void AboutWindow::paintEvent(QPaintEvent* event) {
  // The background picture: a night sky fading to the horizon.
  QPainter p(this);
  // Spans the current height, so the horizon stays at the bottom edge after a resize.
  QLinearGradient sky(0, 0, 0, height());
  sky.setColorAt(0.0, QColor(8, 16, 48));
  sky.setColorAt(0.7, QColor(32, 64, 120));
  sky.setColorAt(1.0, QColor(200, 120, 60));
  p.fillRect(rect(), sky);
  QDialog::paintEvent(event);
}

AboutWindow* showAbout(QWidget* mainWindow) {
  QPointer<AboutWindow>& window = openWindow();
  // Null before the first call and again after the window was closed; mainWindow is used only in
  // this case.
  if (!window) {
    window = new AboutWindow(mainWindow);
    window->show();
  }
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace dialogs
