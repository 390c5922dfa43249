// Print jobs on a QPrinter: the default system printer, or a PDF file when there is none.
#pragma once

#include "printer.h"

namespace platform {

class QtPrinter : public Printer {
 public:
  bool hasConfiguredPrinter() const override;
  std::unique_ptr<PrintJob> begin(const QString& documentName, const QString& pdfFallback) override;
  bool selectPrinter() override;

 private:
  QString m_printerName;  // chosen by the user; empty for the system default
};

// A job that always writes a PDF (tests and machines without printers).
std::unique_ptr<PrintJob> beginPdfJob(const QString& documentName, const QString& pdfPath);

}  // namespace platform
