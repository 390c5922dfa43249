// The real message boxes over the program's other windows: any window may close while one is up.
#include "dialog_fixture.h"

#include "core/options.h"
#include "dialogs/logbook_window.h"
#include "platform/dialog_owner.h"
#include "platform/qt_prompts.h"
#include "platform/services.h"
#include "views/face_button.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <array>
#include <functional>

using namespace dialog_test;

namespace {

enum class Item { About, Settings, Statistics, Logbook, Message };

const char* nameOf(Item item) {
  switch (item) {
    case Item::About: return "FormAbout";
    case Item::Settings: return "Configura";
    case Item::Statistics: return "StatsWindow";
    case Item::Logbook: return "Logbook";
    case Item::Message: return "message";
  }
  return "";
}

QWidget* shownWindow(Item item) {
  if (item == Item::Message) return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  for (QWidget* w : QApplication::allWidgets())
    if (w->isWindow() && w->isVisible() && w->objectName() == QLatin1String(nameOf(item))) return w;
  return nullptr;
}

void waitFor(const std::function<bool()>& done, int ms = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Real message boxes, the rest of the services scripted; a log open so that Statistics has rows.
class ModalMessage : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::services().prompts = &m_prompts;
    testing_env::installSampleLog(QStringLiteral("Demo"));
    window.show();
    window.session().open(QStringLiteral("Demo"));
    ASSERT_TRUE(window.logOpen());
  }

  // Opens what is not open; Settings last, as it blocks the main window's commands.
  void openAll() {
    if (!shownWindow(Item::Statistics)) action(window, "M_Stats")->trigger();
    if (!shownWindow(Item::Logbook)) action(window, "M_Logbook")->trigger();
    if (!shownWindow(Item::About)) action(window, "M_About")->trigger();
    if (!shownWindow(Item::Settings)) action(window, "M_Settings")->trigger();
    for (Item item : {Item::About, Item::Settings, Item::Statistics, Item::Logbook})
      ASSERT_NE(shownWindow(item), nullptr) << nameOf(item);
  }

  // Shows a message over `active` and closes the items one by one from inside its loop, each after
  // the deferred deletes of the one before have run. Returns when all are closed.
  void closeWhileMessageIsUp(QWidget* active, const std::vector<Item>& order) {
    if (active) {
      active->activateWindow();
      QApplication::setActiveWindow(active);
    }
    auto next = std::make_shared<std::function<void(std::size_t)>>();
    // The steps hold themselves weakly: a strong hold would be a cycle that is never freed.
    const std::weak_ptr<std::function<void(std::size_t)>> step = next;
    bool done = false;
    *next = [&, step](std::size_t i) {
      if (i == order.size()) {
        done = true;
        return;
      }
      QWidget* w = shownWindow(order[i]);
      EXPECT_NE(w, nullptr) << nameOf(order[i]) << " is gone before its turn";
      if (auto* box = qobject_cast<QMessageBox*>(w))
        box->accept();
      else if (w)
        w->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QTimer::singleShot(0, [step, i] {
        if (const auto f = step.lock()) (*f)(i + 1);
      });
    };
    QTimer::singleShot(0, [next] { (*next)(0); });
    m_prompts.inform(QStringLiteral("Saved"), QStringLiteral("Track"), platform::Icon::Information);
    waitFor([&done] { return done; });
    EXPECT_TRUE(done);
    settle();
  }

  platform::QtPrompts m_prompts;
  app::MainWindow window;
};

// The reported case: Track's "could not be opened" message while About is in front, then About closed.
TEST_F(ModalMessage, TrackMessageOutlivesTheAboutWindowClosedUnderIt) {
  testing_env::services().shell.succeed = false;
  core::options().askBeforeExport = 0;  // no export options asked first: About stays the active window
  action(window, "M_About")->trigger();
  QWidget* about = shownWindow(Item::About);
  ASSERT_NE(about, nullptr);
  about->activateWindow();
  QApplication::setActiveWindow(about);
  // Once the message is up: About closes (and is deleted) under it, then the message is answered.
  bool sawMessage = false;
  bool aboutClosed = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->objectName() == QLatin1String("Configura")) {  // "Ask before export"
      modal->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
      return;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) return;
    if (!aboutClosed) {
      if (QWidget* a = shownWindow(Item::About)) a->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      aboutClosed = true;
      return;
    }
    sawMessage = box->text().contains(QStringLiteral("could not be opened"));
    box->accept();
  });
  poll.start();
  auto* track = window.findChild<views::FaceButton*>(QStringLiteral("Boto_GM(0)"));
  ASSERT_NE(track, nullptr);
  track->click();
  poll.stop();
  EXPECT_TRUE(aboutClosed);
  EXPECT_TRUE(sawMessage) << "the message stays up after About went";
  EXPECT_EQ(shownWindow(Item::About), nullptr);
  EXPECT_EQ(testing_env::services().shell.opened.size(), 1);
}

// Every order of closing About, Settings, Statistics, the logbook and the message itself, with
// the window closed first in front when the message comes up.
TEST_F(ModalMessage, WindowsClosedInEveryOrderWhileAMessageIsUp) {
  std::vector<Item> order{Item::About, Item::Settings, Item::Statistics, Item::Logbook, Item::Message};
  int orders = 0;
  do {
    openAll();
    if (HasFatalFailure()) return;
    const Item front = order.front() == Item::Message ? order[1] : order.front();
    closeWhileMessageIsUp(shownWindow(front), order);
    for (Item item : order) EXPECT_EQ(shownWindow(item), nullptr) << nameOf(item);
    if (HasFailure()) return;
    ++orders;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(orders, 120);
  // The main window takes commands again once Settings has gone.
  action(window, "M_About")->trigger();
  EXPECT_NE(shownWindow(Item::About), nullptr);
}

// A message whose owner goes while it is up counts as not answered, and nothing is freed twice.
TEST_F(ModalMessage, AQuestionWhoseOwnerGoesIsAnsweredNo) {
  auto* owner = new QWidget;
  owner->show();
  platform::setDialogOwner(owner);
  QTimer::singleShot(0, [owner] { owner->deleteLater(); });
  EXPECT_EQ(m_prompts.ask(QStringLiteral("Replace?"), QStringLiteral("Import"), platform::Icon::Question,
                          platform::Answer::Yes),
            platform::Answer::No);
  EXPECT_EQ(platform::dialogOwner(), nullptr);
}

}  // namespace
