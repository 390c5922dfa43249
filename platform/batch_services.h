// Platform services for runs without a user: nothing is asked or opened, what would be shown is kept.
#pragma once

#include "services.h"
#include "xlsx_spreadsheet.h"

#include <QStringList>

namespace platform {

// Questions take their default button (never a replace), input boxes are cancelled, messages
// are kept for the caller to report.
class QuietPrompts : public Prompts {
 public:
  QStringList told;  // every message and question, in order
  Answer ask(const QString& text, const QString& title, Icon icon, Answer defaultAnswer) override;
  void inform(const QString& text, const QString& title, Icon icon) override;
  std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
};

class NoFileChooser : public FileChooser {
 public:
  std::optional<QString> openFile(const OpenFileRequest&) override { return std::nullopt; }
  std::optional<QString> saveFile(const SaveFileRequest&) override { return std::nullopt; }
};

class NoColourChooser : public ColourChooser {
 public:
  std::optional<quint32> chooseColour(quint32) override { return std::nullopt; }
};

// Opens nothing and says so.
class RefusingShell : public Shell {
 public:
  bool open(const QString& pathOrUrl, QString* error) override;
};

// Every job is a PDF at the file it is given.
class PdfFilePrinter : public Printer {
 public:
  bool hasConfiguredPrinter() const override { return false; }
  std::unique_ptr<PrintJob> begin(const QString& documentName, const QString& pdfFile) override;
  bool selectPrinter() override { return false; }
};

struct BatchServices {
  QuietPrompts prompts;
  NoFileChooser files;
  NoColourChooser colours;
  RefusingShell shell;
  PdfFilePrinter printer;
  XlsxSpreadsheet spreadsheet;
  // Makes these the current services (the settings backend stays as installed).
  void install();
};

}  // namespace platform
