#include "dialog_support.h"

#include "dialogs/program_look.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "views/colour_number.h"

#include <QActionGroup>
#include <QEvent>
#include <QTimer>
#include <QGuiApplication>
#include <QWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace dialogs {

void centreOnScreen(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QSize frame = window->frameGeometry().size();
  window->move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
}

void ownBy(QWidget* dialog, QWidget* owner) {
  if (!dialog || !owner) return;
  QWidget* ownerWindow = owner->window();
  ownerWindow->createWinId();
  dialog->createWinId();
  if (dialog->windowHandle() && ownerWindow->windowHandle())
    dialog->windowHandle()->setTransientParent(ownerWindow->windowHandle());
}

namespace {

QSize frameBorder(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  return {frame.width() - client.width(), frame.height() - client.height()};
}

void placeWithBorder(QWidget* window, const QRect& outer) {
  const QSize border = frameBorder(window);
  window->resize(outer.width() - border.width(), outer.height() - border.height());
  window->move(outer.topLeft());  // a top-level window's move places its frame
}

// A window placed before the window manager framed it (a log opened at start-up) would keep its
// client area where the frame should be: once the frame is known, the window is placed again. The
// frame's size arrives some time after the window shows, without an event of its own: it is looked
// for a few times a second for a moment.
class LateFramePlacer : public QObject {
 public:
  static constexpr const char* kName = "lateFramePlacer";
  LateFramePlacer(QWidget* window, const QRect& outer) : QObject(window), m_window(window), m_outer(outer) {
    setObjectName(QLatin1String(kName));
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &LateFramePlacer::look);
    if (window->isVisible())
      m_timer.start();
    else
      window->installEventFilter(this);
  }
  void retarget(const QRect& outer) { m_outer = outer; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_window && event->type() == QEvent::Show) {
      m_window->removeEventFilter(this);
      m_timer.start();
    }
    return false;
  }

 private:
  void look() {
    if (!frameBorder(m_window).isNull())
      placeWithBorder(m_window, m_outer);
    else if (++m_looks < 50)
      return;
    m_timer.stop();
    deleteLater();
  }

  QWidget* m_window;
  QRect m_outer;
  QTimer m_timer;
  int m_looks = 0;
};

}  // namespace

void placeFrame(QWidget* window, const QRect& outer) {
  placeWithBorder(window, outer);
  // Found by name: the placer is a plain object without meta-object of its own.
  auto* pending = static_cast<LateFramePlacer*>(
      window->findChild<QObject*>(QLatin1String(LateFramePlacer::kName), Qt::FindDirectChildrenOnly));
  if (!frameBorder(window).isNull()) {
    if (pending) pending->deleteLater();
    return;
  }
  if (pending)
    pending->retarget(outer);
  else
    new LateFramePlacer(window, outer);
}

std::optional<QColor> colourText(const QString& text) {
  const std::optional<std::int32_t> number = core::toInt32(core::leadingNumber(text));
  if (!number) return std::nullopt;
  return views::colourFromNumber(static_cast<quint32>(*number));
}

std::optional<QColor> settingColour(const QString& name, const QString& defaultValue) {
  return colourText(core::readSetting(name, defaultValue));
}

void setBackground(QWidget* widget, const QColor& colour) {
  QPalette p = widget->palette();
  p.setColor(QPalette::Window, colour);
  p.setColor(QPalette::Base, colour);
  widget->setPalette(p);
  widget->setAutoFillBackground(true);
}

void setTextColour(QWidget* widget, const QColor& colour) {
  QPalette p = widget->palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(g, r, colour);
  widget->setPalette(p);
}

void applyDarkLook(QWidget* window) {
  window->setPalette(programPalette());
  window->setAutoFillBackground(true);
}

namespace {

// What blocks a window's input while a dialog that must not be disturbed is open. The window
// itself stays enabled, so that the About item and the message boxes it owns take input; its
// panels, child windows and every other menu item do not. Menu items join a group that disables
// them without forgetting their own state, which the window may change meanwhile.
class InputBlock : public QObject {
 public:
  static constexpr const char* kName = "inputBlock";
  explicit InputBlock(QWidget* window) : QObject(window) {
    setObjectName(QLatin1String(kName));
    m_items = new QActionGroup(this);
    m_items->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (auto* bar = qobject_cast<QMenuBar*>(child)) {
        addItems(bar->actions());
      } else if (child->isEnabled() && !qobject_cast<QMenu*>(child)) {
        child->setEnabled(false);
        m_widgets.push_back(child);
      }
    }
    m_items->setEnabled(false);
    window->installEventFilter(this);
  }
  ~InputBlock() override {
    m_items->setEnabled(true);
    for (QAction* a : m_items->actions()) m_items->removeAction(a);
    for (const QPointer<QWidget>& w : m_widgets)
      if (w) w->setEnabled(true);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop: return true;
      default: return false;
    }
  }

 private:
  void addItems(const QList<QAction*>& actions) {
    for (QAction* a : actions) {
      if (a->objectName() == QLatin1String("M_About")) continue;
      if (!a->actionGroup()) m_items->addAction(a);
      if (QMenu* menu = a->menu()) addItems(menu->actions());
    }
  }

  QActionGroup* m_items = nullptr;
  std::vector<QPointer<QWidget>> m_widgets;
};

InputBlock* inputBlockOf(const QWidget* window) {
  return window->findChild<InputBlock*>(QLatin1String(InputBlock::kName), Qt::FindDirectChildrenOnly);
}

}  // namespace

void blockInput(QWidget* window) {
  if (!window || inputBlockOf(window)) return;
  if (window->isWindow() && window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
    new InputBlock(window);
  else
    window->setEnabled(false);
}

bool inputBlocked(const QWidget* window) { return window && (!window->isEnabled() || inputBlockOf(window)); }

void enableAndActivate(QWidget* window) {
  if (!window) return;
  delete inputBlockOf(window);
  window->setEnabled(true);
  if (window->isVisible()) {
    window->raise();
    window->activateWindow();
  }
}

}  // namespace dialogs
