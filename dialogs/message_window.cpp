/*
 * Shows a job's progress line in a frameless window. MessageWindows::show() makes the window as a
 * child of the dialog owner and hands the job a ShownMessage. Text set on that handle goes to the
 * window's label and is painted at once. Destroying the handle closes the window, which then
 * deletes itself; because the handle holds only a QPointer, the window may also go first.
 */
#include "message_window.h"

#include "core/twips.h"
#include "dialogs/dialog_support.h"
#include "platform/dialog_owner.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace dialogs {

namespace {
constexpr int kClientWidth = 6990;
constexpr int kClientHeight = 600;
constexpr int kLabelLeft = 90;
constexpr int kLabelTop = 30;
constexpr int kLabelWidth = 6795;
constexpr int kLabelHeight = 525;

// The window may go before its job does (closed with the main window): then the line is told nothing.
class ShownMessage : public platform::JobMessage {
 public:
  explicit ShownMessage(MessageWindow* window) : m_window(window) {}
  ~ShownMessage() override {
    if (m_window) m_window->close();
  }
  void setText(const QString& text) override {
    if (m_window) m_window->setText(text);
  }

 private:
  QPointer<MessageWindow> m_window;
};

}  // namespace

MessageWindow::MessageWindow(QWidget* mainWindow) : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Missatge"));
  setAttribute(Qt::WA_DeleteOnClose);
  setBackground(this, Qt::black);
  m_messageLabel = new QLabel(this);
  m_messageLabel->setObjectName(QStringLiteral("Label1"));
  QFont large = font();
  large.setBold(true);
  large.setPointSize(16);
  m_messageLabel->setFont(large);
  m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setTextColour(m_messageLabel, QColor(255, 0, 0));
  // One line of text with the designed margins around it.
  using core::twipsToPx;
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The right and bottom margins are what the label leaves of the client area: 6990 - (90 + 6795)
  // = 105 twips and 600 - (30 + 525) = 45 twips.
  layout->setContentsMargins(twipsToPx(kLabelLeft), twipsToPx(kLabelTop),
                             twipsToPx(kClientWidth) - twipsToPx(kLabelLeft + kLabelWidth),
                             twipsToPx(kClientHeight) - twipsToPx(kLabelTop + kLabelHeight));
  m_messageLabel->setFixedSize(twipsToPx(kLabelWidth), twipsToPx(kLabelHeight));
  layout->addWidget(m_messageLabel);
  // Gives the window its fixed size now, so that the centring below works with the final size.
  layout->activate();
  centreOnScreen(this);
  show();
}

void MessageWindow::setText(const QString& text) {
  m_messageLabel->setText(text);
  repaint();
}

QString MessageWindow::text() const { return m_messageLabel->text(); }

void MessageWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // The border shape along the edge: grey, two pixels wide.
  QPainter p(this);
  p.setPen(QPen(QColor(128, 128, 128), 2));
  // A two-pixel pen reaches one pixel to either side of its line, so the inset of 1 keeps it
  // inside: at a width of 100 the right edge runs at x = 99 and covers 98 to 100.
  p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

std::unique_ptr<platform::JobMessage> MessageWindows::show() {
  return std::make_unique<ShownMessage>(new MessageWindow(platform::dialogOwner()));
}

MessageWindows& messageWindows() {
  static MessageWindows windows;
  return windows;
}

}  // namespace dialogs
