/*
 * Stands in for the interactive services: a call is recorded first, then answered from the front
 * of its queue. Printing still produces a job through beginPdfJob, and progress jobs write into
 * the ScriptedProgress that started them. install() publishes pointers to the members, so the
 * ScriptedServices object must outlive their use.
 */
#include "scripted_services.h"

#include "qt_printer.h"
#include "xlsx_spreadsheet.h"

namespace platform {

namespace {
// The next queued answer; none left is a cancel.
template <typename T>
std::optional<T> takeNext(std::deque<std::optional<T>>& answers) {
  if (answers.empty()) return std::nullopt;
  // Copied out and rebuilt: moving the optional itself draws a false maybe-uninitialised warning from GCC.
  const std::optional<T> a = answers.front();
  answers.pop_front();
  // A queued nullopt is a cancel too, but unlike an empty queue it uses up its entry.
  if (!a) return std::nullopt;
  return *a;
}
}  // namespace

Answer ScriptedPrompts::ask(const QString& text, const QString& title, Icon icon, Answer defaultAnswer) {
  m_calls.push_back({PromptCall::Kind::Ask, text, title, icon, defaultAnswer, {}});
  if (m_answers.empty()) {
    ++m_unanswered;
    return defaultAnswer;
  }
  Answer a = m_answers.front();
  m_answers.pop_front();
  return a;
}

void ScriptedPrompts::inform(const QString& text, const QString& title, Icon icon) {
  m_calls.push_back({PromptCall::Kind::Inform, text, title, icon, Answer::No, {}});
}

std::optional<QString> ScriptedPrompts::input(const QString& prompt, const QString& title, const QString& defaultText) {
  m_calls.push_back({PromptCall::Kind::Input, prompt, title, Icon::None, Answer::No, defaultText});
  // Tested here although takeNext handles an empty queue as well: only a missing entry raises
  // m_unanswered, a queued cancel does not.
  if (m_inputs.empty()) {
    ++m_unanswered;
    return std::nullopt;
  }
  return takeNext(m_inputs);
}

std::optional<QString> ScriptedFileChooser::openFile(const OpenFileRequest& request) {
  m_calls.push_back(request);
  return takeNext(m_answers);
}

std::optional<QString> ScriptedFileChooser::saveFile(const SaveFileRequest& request) {
  m_saveCalls.push_back(request);
  return takeNext(m_saveAnswers);
}

std::optional<quint32> ScriptedColourChooser::chooseColour(quint32) {
  ++m_callCount;
  return takeNext(m_answers);
}

bool RecordingShell::open(const QString& pathOrUrl, QString* error) {
  opened << pathOrUrl;
  if (!succeed && error) *error = QStringLiteral("No program is set up to open %1").arg(pathOrUrl);
  return succeed;
}

std::unique_ptr<PrintJob> PdfOnlyPrinter::begin(const QString& documentName, const QString& pdfFallback) {
  documents << documentName;
  pdfs << pdfFallback;
  return beginPdfJob(documentName, pdfFallback);
}

namespace {
class ScriptedProgressJob : public ProgressJob {
 public:
  // The job keeps a reference, so its owner must outlive it; openJobs returns to 0 once every job
  // is destroyed.
  explicit ScriptedProgressJob(ScriptedProgress& owner) : m_owner(owner) { ++m_owner.openJobs; }
  ~ScriptedProgressJob() override { --m_owner.openJobs; }
  bool report(int percent) override {
    m_owner.reports.push_back(percent);
    // The owner's list spans all jobs: with cancelAtReport 3 and two reports from an earlier job,
    // the next job's first report is the third and returns false.
    if (m_owner.cancelAtReport > 0 && int(m_owner.reports.size()) >= m_owner.cancelAtReport) {
      // Disarmed after firing, as the count stays at or above the limit and would cancel later
      // jobs; m_cancelled keeps this job returning false.
      m_owner.cancelAtReport = 0;
      m_owner.cancelled = true;
      m_cancelled = true;
    }
    return !m_cancelled;
  }

 private:
  ScriptedProgress& m_owner;
  bool m_cancelled = false;
};
}  // namespace

std::unique_ptr<ProgressJob> ScriptedProgress::start(const QString& label) {
  labels << label;
  return std::make_unique<ScriptedProgressJob>(*this);
}

void ScriptedServices::install() {
  // Static, so the installed pointer stays valid after this call and repeated installs share one
  // object.
  static XlsxSpreadsheet realSpreadsheet;
  services() = Services{&prompts,  &files,     &colours, &shell, &printer, spreadsheet ? spreadsheet : &realSpreadsheet,
                        &progress, jobMessages};
}

}  // namespace platform
