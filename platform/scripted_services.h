// Platform services for tests: answers queued by the test, every call recorded with its texts.
#pragma once

#include "services.h"

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace platform {

struct PromptCall {
  enum class Kind { Ask, Inform, Input } kind;
  QString text;
  QString title;
  Icon icon = Icon::None;
  Answer defaultAnswer = Answer::No;
  QString defaultText;
};

// Unanswered questions take their default button, unanswered input boxes are cancelled.
class ScriptedPrompts : public Prompts {
 public:
  void queueAnswer(Answer a) { m_answers.push_back(a); }
  void queueInput(std::optional<QString> text) { m_inputs.push_back(std::move(text)); }
  const std::vector<PromptCall>& calls() const { return m_calls; }
  void clear() {
    m_calls.clear();
    m_answers.clear();
    m_inputs.clear();
  }
  int unanswered() const { return m_unanswered; }

  Answer ask(const QString& text, const QString& title, Icon icon, Answer defaultAnswer) override;
  void inform(const QString& text, const QString& title, Icon icon) override;
  std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;

 private:
  std::deque<Answer> m_answers;
  std::deque<std::optional<QString>> m_inputs;
  std::vector<PromptCall> m_calls;
  int m_unanswered = 0;
};

// Open and save requests answer from queues of their own; an unanswered request is cancelled.
class ScriptedFileChooser : public FileChooser {
 public:
  void queue(std::optional<QString> path) { m_answers.push_back(std::move(path)); }
  void queueSave(std::optional<QString> path) { m_saveAnswers.push_back(std::move(path)); }
  const std::vector<OpenFileRequest>& calls() const { return m_calls; }
  const std::vector<SaveFileRequest>& saveCalls() const { return m_saveCalls; }
  std::optional<QString> openFile(const OpenFileRequest& request) override;
  std::optional<QString> saveFile(const SaveFileRequest& request) override;

 private:
  std::deque<std::optional<QString>> m_answers;
  std::deque<std::optional<QString>> m_saveAnswers;
  std::vector<OpenFileRequest> m_calls;
  std::vector<SaveFileRequest> m_saveCalls;
};

class ScriptedColourChooser : public ColourChooser {
 public:
  void queue(std::optional<quint32> colour) { m_answers.push_back(colour); }
  int callCount() const { return m_callCount; }
  std::optional<quint32> chooseColour(quint32 current) override;

 private:
  std::deque<std::optional<quint32>> m_answers;
  int m_callCount = 0;
};

class RecordingShell : public Shell {
 public:
  QStringList opened;
  bool succeed = true;
  bool open(const QString& pathOrUrl, QString* error) override;
};

// Prints to PDF files (no printer configured) and remembers the documents.
class PdfOnlyPrinter : public Printer {
 public:
  QStringList documents;  // names, in job order
  QStringList pdfs;       // files written, in job order
  bool hasConfiguredPrinter() const override { return false; }
  std::unique_ptr<PrintJob> begin(const QString& documentName, const QString& pdfFallback) override;
  bool selectPrinter() override { return false; }
};

// Records the jobs and their reports. When set, the report numbered `cancelAtReport` (counted from 1
// over all jobs) cancels its job, as a click on Cancel would; later jobs run on.
class ScriptedProgress : public Progress {
 public:
  QStringList labels;        // jobs started, in order
  std::vector<int> reports;  // every percentage reported
  int openJobs = 0;          // started and not yet ended
  int cancelAtReport = 0;    // 0: never cancel
  bool cancelled = false;
  std::unique_ptr<ProgressJob> start(const QString& label) override;
  void clear() {
    labels.clear();
    reports.clear();
    cancelAtReport = 0;
    cancelled = false;
  }
};

// Owns one of each and installs them as the current services.
struct ScriptedServices {
  ScriptedPrompts prompts;
  ScriptedFileChooser files;
  ScriptedColourChooser colours;
  RecordingShell shell;
  PdfOnlyPrinter printer;
  ScriptedProgress progress;
  Spreadsheet* spreadsheet = nullptr;  // tests choose; the real xlsx writer by default
  JobMessages* jobMessages = nullptr;  // tests choose; none by default
  void install();
};

}  // namespace platform
