// The log file commands through the real Qt message boxes, input box and file dialog, driven
// offscreen: buttons, default button, icon, texts and folder are what the user sees.
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>

#include "log_file_fixture.h"
#include "platform/qt_choosers.h"
#include "platform/qt_prompts.h"

namespace {

using exporttest::logBytes;

// Answers the modal dialogs that come, in order, each by its handler; a dialog that never comes
// fails the test instead of hanging it.
class ModalAnswers {
 public:
  using Handler = std::function<void(QWidget*)>;
  ModalAnswers() {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
    m_clock.start();
  }
  ~ModalAnswers() { EXPECT_TRUE(m_handlers.empty()) << m_handlers.size() << " dialogs never came"; }
  void then(Handler h) { m_handlers.push_back(std::move(h)); }

 private:
  void poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (m_handlers.empty()) {
      // A dialog nobody expected (or one its handler left open) must not hang the test.
      if (modal && modal != m_closed) {
        if (!m_strayClock.isValid()) m_strayClock.start();
        if (m_strayClock.elapsed() > 3000) {
          ADD_FAILURE() << "an unexpected dialog stayed open: " << modal->metaObject()->className() << " "
                        << modal->windowTitle().toStdString();
          m_closed = modal;
          modal->close();
        }
      }
      return;
    }
    if (!modal || modal == m_last) {
      // A dialog that never comes: close whatever blocks so that the test ends and fails.
      if (m_clock.elapsed() > 10000 && modal) modal->close();
      return;
    }
    m_last = modal;
    Handler h = std::move(m_handlers.front());
    m_handlers.pop_front();
    h(modal);
  }
  QTimer m_timer;
  QElapsedTimer m_clock;
  QWidget* m_last = nullptr;
  QWidget* m_closed = nullptr;
  QElapsedTimer m_strayClock;
  std::deque<Handler> m_handlers;
};

class RealDialogs : public exporttest::LogFileTest {
 protected:
  RealDialogs() {
    platform::services().prompts = &m_prompts;
    platform::services().files = &m_files;
  }
  platform::QtPrompts m_prompts;
  platform::QtFileChooser m_files;
};

// Checks a yes/no box and presses one of its buttons.
ModalAnswers::Handler yesNo(const QString& text, const QString& title, QMessageBox::StandardButton defaultButton,
                            QMessageBox::StandardButton press) {
  return [=](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr) << w->metaObject()->className();
    EXPECT_EQ(box->text(), text);
    EXPECT_EQ(box->windowTitle(), title);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->standardButton(box->defaultButton()), defaultButton);
    box->button(press)->click();
  };
}

TEST_F(RealDialogs, DeleteAsksWithNoAsTheDefaultButton) {
  testing_env::writeLog("gone", logBytes(3));
  openByName("gone");
  {
    ModalAnswers answers;
    answers.then(yesNo("Are you sure to delete?", "gone", QMessageBox::No, QMessageBox::No));
    trigger("M_Delete");
  }
  EXPECT_EQ(openName(), "gone");
  {
    ModalAnswers answers;
    answers.then(yesNo("Are you sure to delete?", "gone", QMessageBox::No, QMessageBox::Yes));
    trigger("M_Delete");
  }
  EXPECT_EQ(openName(), "");
  EXPECT_TRUE(dataFiles().isEmpty());
}

TEST_F(RealDialogs, RenameOntoAnExistingLogAsksReplaceWithNoAsTheDefault) {
  testing_env::writeLog("first", logBytes(1));
  testing_env::writeLog("second", logBytes(2));
  openByName("first");
  ModalAnswers answers;
  answers.then([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click(); });
  answers.then([](QWidget* w) {
    auto* input = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(input, nullptr) << w->metaObject()->className();
    EXPECT_EQ(input->windowTitle(), "Rename");
    EXPECT_EQ(input->labelText(), "Entre el nuevo nombre");
    EXPECT_EQ(input->textValue(), "first");
    input->setTextValue("second");
    input->accept();
  });
  answers.then(yesNo("File exists\nReplace?", "Rename", QMessageBox::No, QMessageBox::No));
  trigger("M_Rename");
  EXPECT_EQ(openName(), "first");
  EXPECT_EQ(exporttest::readBytes(dataLog("second")), logBytes(2));
}

TEST_F(RealDialogs, TheOpenDialogShowsTheDataFoldersLogsAndOpensTheChosenOne) {
  testing_env::writeLog("chosen", logBytes(4));
  ModalAnswers answers;
  answers.then([this](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
    EXPECT_EQ(dialog->windowTitle(), "Open log");
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(core::dataFolder()).canonicalPath());
    EXPECT_EQ(dialog->nameFilters(), QStringList{"*.txt"});
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->labelText(QFileDialog::FileName), "Input NAME");
    // Typed, as a user would: selectFile() leaves a focused name field empty until the folder's
    // listing (read in the background) holds the file.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("chosen.txt"));
    static_cast<QDialog*>(dialog)->accept();
  });
  trigger("M_Openlog");
  EXPECT_EQ(openName(), "chosen");
}

TEST_F(RealDialogs, AMessageHasOneOkButtonAndItsIcon) {
  ModalAnswers answers;
  answers.then([](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->text(), "Told");
    box->button(QMessageBox::Ok)->click();
  });
  answers.then([](QWidget* w) {
    auto* input = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(input, nullptr);
    input->reject();
  });
  platform::services().prompts->inform("Told", "Title", platform::Icon::Warning);
  EXPECT_FALSE(platform::services().prompts->input("Name?", "Title", "x").has_value()) << "cancel gives nothing";
}

}  // namespace
