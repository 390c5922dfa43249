// The progress poll the jobs' loops use, and the Qt progress window driven offscreen.
#include "platform/dialog_owner.h"
#include "platform/qt_progress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(ProgressPoll, CallsTheCallbackEveryStrideAndStaysStopped) {
  std::vector<int> told;
  bool goOn = true;
  // The total is 1000 and the stride 100, so the callback hears from the loop at 0, 100, 200 and
  // so on, as percentages 0, 10, 20.
  platform::ProgressPoll poll(
      [&](int percent) {
        told.push_back(percent);
        return goOn;
      },
      1000, 100);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(poll(i));
  EXPECT_EQ(told, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
  goOn = false;
  EXPECT_TRUE(poll(999)) << "between strides the callback is not asked";
  EXPECT_FALSE(poll(1000));
  goOn = true;
  // The callback would agree again by now, but a stop is final: the poll answers false without
  // asking, which the count of eleven calls below confirms.
  EXPECT_FALSE(poll(1200));
  EXPECT_TRUE(poll.stopped());
  EXPECT_EQ(told.size(), 11u);

  // Without a callback there is nobody to stop the loop, so the poll lets it go on.
  platform::ProgressPoll none({}, 10);
  EXPECT_TRUE(none(5));
}

TEST(ProgressPart, MapsEachPartOntoItsShare) {
  std::vector<int> told;
  const platform::ProgressCallback whole = [&](int percent) {
    told.push_back(percent);
    return true;
  };
  for (int i = 0; i < 3; ++i) {
    // Each part counts from 0 to 100 by itself. In whole percentages the thirds end at 33, 66 and
    // 100, and a part begins where the previous one ended, so the border values are told twice.
    const platform::ProgressCallback part = platform::progressPart(whole, i, 3);
    part(0);
    part(100);
  }
  EXPECT_EQ(told, (std::vector<int>{0, 33, 33, 66, 66, 100}));
  // No callback in gives no callback out, so whoever receives the part can still test it for being
  // empty.
  EXPECT_FALSE(platform::progressPart({}, 0, 1));
}

QProgressDialog* progressWindow() {
  // The list of top-level widgets includes hidden ones, so callers have to ask for visibility
  // separately.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->objectName() == QLatin1String("Progress")) return d;
  return nullptr;
}

// Reports until the window shows (it waits half a second), at most three seconds.
QProgressDialog* reportUntilShown(platform::ProgressJob& job, int percent) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 3000) {
    // The window comes up from within a report, so reporting once and waiting would not do. Until
    // Cancel is pressed, each report has to answer true.
    EXPECT_TRUE(job.report(percent));
    if (QProgressDialog* d = progressWindow(); d && d->isVisible()) return d;
    QThread::msleep(20);
  }
  return nullptr;
}

TEST(QtProgress, AWindowWithCancelShowsOnlyAfterHalfASecondAndCancelStopsTheJob) {
  QWidget owner;
  owner.show();
  platform::setDialogOwner(&owner);
  platform::QtProgress progress;
  {
    // The inner scope ends this job before the next one starts.
    auto quick = progress.start(QStringLiteral("Quick"));
    EXPECT_TRUE(quick->report(50));
    EXPECT_TRUE(quick->report(100));
    QProgressDialog* d = progressWindow();
    EXPECT_TRUE(!d || !d->isVisible()) << "a job done at once shows no window";
  }
  auto job = progress.start(QStringLiteral("Printing..."));
  // While the job waits (for an answer to its own question, say), the window does not come up by itself.
  QThread::msleep(600);
  // The wait exceeds the half second, and handling events would let a timer of the dialog fire.
  // The window has to exist and still be hidden.
  QApplication::processEvents();
  QProgressDialog* waiting = progressWindow();
  EXPECT_TRUE(waiting && !waiting->isVisible());
  QProgressDialog* d = reportUntilShown(*job, 10);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->labelText(), QStringLiteral("Printing..."));
  EXPECT_EQ(d->windowModality(), Qt::WindowModal);
  EXPECT_EQ(d->parentWidget(), &owner);
  EXPECT_EQ(d->value(), 10);
  auto* cancel = d->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_FALSE(job->report(20));
  // The window has to be gone as soon as the job is, without another turn of the event loop.
  job.reset();
  EXPECT_EQ(progressWindow(), nullptr) << "the window goes with its job";
}

}  // namespace
