// Print jobs: to the configured printer, or to a PDF file when there is none.
#pragma once

#include <QPagedPaintDevice>
#include <QString>
#include <memory>

namespace platform {

class PrintJob {
 public:
  virtual ~PrintJob() = default;
  // The pages to paint on; nothing when the job could not start (finish() then says why).
  virtual QPagedPaintDevice* device() = 0;
  // After the painter on device() has ended: completes the document (the job is sent, or the PDF
  // replaces any earlier file of its name); false with a reason when it could not be finished.
  virtual bool finish(QString* error) = 0;
  // Instead of finish(), for a cancelled job, while the painter is still active on device(): nothing
  // reaches the printer, no PDF is left and an earlier PDF of the name stays as it was. False when
  // the printer cannot withdraw the job.
  virtual bool abort() = 0;
  // The PDF written when no printer is configured; empty for a printer job.
  virtual QString pdfPath() const = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;
  virtual bool hasConfiguredPrinter() const = 0;
  // Starts a job named after the document; pdfFallback is the file used without a printer.
  virtual std::unique_ptr<PrintJob> begin(const QString& documentName, const QString& pdfFallback) = 0;
  // Lets the user pick the printer; false when cancelled.
  virtual bool selectPrinter() = 0;
};

}  // namespace platform
