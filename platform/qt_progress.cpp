#include "qt_progress.h"

#include "dialog_owner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <limits>

namespace platform {

namespace {

constexpr int kShowAfterMs = 500;
// While the window shows, the queue runs this often (clicks on Cancel, painting), not per report.
constexpr int kServeEveryMs = 40;

class QtProgressJob : public ProgressJob {
 public:
  explicit QtProgressJob(const QString& label) {
    m_dialog = new QProgressDialog(label, QProgressDialog::tr("Cancel"), 0, 100, dialogOwner());
    m_dialog->setObjectName(QStringLiteral("Progress"));
    m_dialog->setWindowModality(Qt::WindowModal);
    // Shown by report() only: the dialog's own timer would pop it up inside any other dialog's
    // event loop, such as a question the job asks, while the job waits for the answer.
    m_dialog->setMinimumDuration(std::numeric_limits<int>::max());
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
    m_started.start();
    m_served.start();
  }
  ~QtProgressJob() override { delete m_dialog; }

  bool report(int percent) override {
    if (!m_dialog) return true;
    if (m_dialog->wasCanceled()) return false;
    if (percent != m_dialog->value()) m_dialog->setValue(percent);
    if (!m_dialog->isVisible() && m_started.elapsed() >= kShowAfterMs) m_dialog->show();
    if (m_dialog && m_dialog->isVisible() && m_served.elapsed() >= kServeEveryMs) {
      QCoreApplication::processEvents();
      m_served.restart();
    }
    return !m_dialog || !m_dialog->wasCanceled();
  }
  bool blocking() const override { return m_dialog && m_dialog->isVisible(); }

 private:
  QPointer<QProgressDialog> m_dialog;
  QElapsedTimer m_started;
  QElapsedTimer m_served;
};

}  // namespace

std::unique_ptr<ProgressJob> QtProgress::start(const QString& label) { return std::make_unique<QtProgressJob>(label); }

}  // namespace platform
