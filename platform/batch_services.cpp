/*
 * Answers at once what would otherwise wait for a user: prompts are noted in `told` and take the
 * default or no input, opening is refused, and printing becomes a PDF job.
 */
#include "batch_services.h"

#include "qt_printer.h"

namespace platform {

Answer QuietPrompts::ask(const QString& text, const QString&, Icon, Answer defaultAnswer) {
  told << text;
  return defaultAnswer;
}

void QuietPrompts::inform(const QString& text, const QString&, Icon) { told << text; }

std::optional<QString> QuietPrompts::input(const QString& prompt, const QString&, const QString&) {
  told << prompt;
  return std::nullopt;
}

bool RefusingShell::open(const QString& pathOrUrl, QString* error) {
  if (error) *error = QStringLiteral("nothing is opened in a batch run (%1)").arg(pathOrUrl);
  return false;
}

std::unique_ptr<PrintJob> PdfFilePrinter::begin(const QString& documentName, const QString& pdfFile) {
  return beginPdfJob(documentName, pdfFile);
}

// The services are handed over by address, so this object must stay in place as long as they are
// used.
void BatchServices::install() { services() = Services{&prompts, &files, &colours, &shell, &printer, &spreadsheet}; }

}  // namespace platform
