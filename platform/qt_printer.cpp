#include "qt_printer.h"

#include "dialog_owner.h"

#include "core/system_error.h"
#include "print_queue.h"

#include <QApplication>
#include <QDir>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace platform {

namespace {

// The views draw one-device-pixel lines: at this resolution they print as fine but clearly
// visible lines (about 0.17 mm), while text and curves stay vector-sharp.
constexpr int kPrintDpi = 150;

// Pages drawn straight onto the system's printer device (where the queues take no PDF): a job
// that Qt cannot abort is printed up to where it stopped.
class PrinterJob : public PrintJob {
 public:
  PrinterJob(const QString& documentName, const QString& printerName) : m_printer(QPrinter::HighResolution) {
    m_printer.setDocName(documentName);
    if (!printerName.isEmpty()) m_printer.setPrinterName(printerName);
    m_printer.setResolution(kPrintDpi);
  }
  QPagedPaintDevice* device() override { return &m_printer; }
  bool finish(QString* error) override {
    if (m_printer.printerState() != QPrinter::Error) return true;
    if (error) *error = QStringLiteral("The printer %1 reported an error").arg(m_printer.printerName());
    return false;
  }
  bool abort() override { return m_printer.abort(); }
  QString pdfPath() const override { return {}; }

 private:
  QPrinter m_printer;
};

// Passes the PDF writer's bytes on to the file and remembers the first write that fell short:
// the writer does not look at its writes, and a short one (a full disk) is no error for the file.
class CheckedOutput : public QIODevice {
 public:
  explicit CheckedOutput(QSaveFile& file) : m_file(file) { open(QIODevice::WriteOnly); }
  bool failed() const { return m_failed; }
  int systemError() const { return m_systemError; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (m_failed) return -1;
    core::clearSystemError();
    const qint64 written = m_file.write(data, size);
    if (written != size) {
      m_failed = true;
      m_systemError = core::lastSystemError();
      return -1;
    }
    return written;
  }

 private:
  QSaveFile& m_file;
  bool m_failed = false;
  int m_systemError = 0;
};

// Written through a QSaveFile: an earlier PDF of the same name stays whole until the new one is
// complete, and a write that fell short cancels the new one.
class PdfJob : public PrintJob {
 public:
  PdfJob(const QString& documentName, const QString& pdfPath,
         const QPageLayout& paper = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()))
      : m_file(pdfPath), m_path(pdfPath), m_output(m_file) {
    if (!m_file.open(QIODevice::WriteOnly)) {
      m_openError = m_file.errorString();
      return;
    }
    m_writer = std::make_unique<QPdfWriter>(&m_output);
    m_writer->setTitle(documentName);
    m_writer->setCreator(QStringLiteral("Brennik AvelorViewer"));
    m_writer->setResolution(kPrintDpi);
    m_writer->setPageLayout(paper);
  }
  // The paper and orientation the pages were drawn on.
  QPageLayout pageLayout() const { return m_writer ? m_writer->pageLayout() : QPageLayout(); }
  // Without a file the painter draws into nothing and finish() reports why.
  QPagedPaintDevice* device() override { return m_writer.get(); }
  bool finish(QString* error) override {
    if (!m_writer) {
      if (error) *error = QStringLiteral("%1 could not be written: %2").arg(m_path, m_openError);
      return false;
    }
    m_writer.reset();
    int systemError = m_output.systemError();
    bool written = !m_output.failed();
    if (written) {
      core::clearSystemError();
      written = m_file.flush();
      systemError = core::lastSystemError();
    }
    if (!written) {
      m_file.cancelWriting();
    } else {
      core::clearSystemError();
      if (m_file.commit()) return true;
      systemError = core::lastSystemError();
    }
    if (error)
      *error = QStringLiteral("%1 could not be written: %2").arg(m_path, core::writeFailureReason(m_file, systemError));
    return false;
  }
  // The writer still ends its document into the file, which is then dropped instead of committed.
  bool abort() override {
    m_file.cancelWriting();
    return true;
  }
  QString pdfPath() const override { return m_path; }

 private:
  QSaveFile m_file;
  QString m_path;
  CheckedOutput m_output;
  QString m_openError;
  std::unique_ptr<QPdfWriter> m_writer;
};

// The pages go into a PDF in a temporary folder of the program's own; the queue gets the job only
// once it is complete, so a stopped job leaves nothing in the queue and on paper.
class SpooledPrinterJob : public PrintJob {
 public:
  SpooledPrinterJob(const QString& documentName, const QString& printerName, const QPageLayout& paper)
      : m_document(documentName), m_printer(printerName), m_spool(documentName, spoolPath(), paper) {}
  QPagedPaintDevice* device() override { return m_folder.isValid() ? m_spool.device() : nullptr; }
  bool finish(QString* error) override {
    if (!m_folder.isValid()) {
      if (error) *error = QStringLiteral("no spool folder could be made: %1").arg(m_folder.errorString());
      return false;
    }
    if (!m_spool.finish(error)) return false;
    return submitPdfToPrintQueue(m_printer, m_document, m_spool.pdfPath(), m_spool.pageLayout(), error);
  }
  // Nothing was handed to the queue yet: dropping the spool withdraws the whole job.
  bool abort() override { return m_spool.abort(); }
  QString pdfPath() const override { return {}; }

 private:
  // Without its folder the spool names no file, which then cannot be opened (finish() says why).
  QString spoolPath() const { return m_folder.isValid() ? m_folder.filePath(QStringLiteral("job.pdf")) : QString(); }

  QString m_document;
  QString m_printer;
  QTemporaryDir m_folder{QDir::tempPath() +
                         QStringLiteral("/avelor-print-XXXXXX")};  // before m_spool, which writes into it
  PdfJob m_spool;
};

// The queue's own paper (size and printable area), as its printer device would draw on it.
QPageLayout queuePaper(const QString& printerName) {
  const QPrinter printer(QPrinterInfo::printerInfo(printerName), QPrinter::HighResolution);
  return printer.pageLayout();
}

}  // namespace

bool QtPrinter::hasConfiguredPrinter() const {
  return !m_printerName.isEmpty() || !QPrinterInfo::defaultPrinterName().isEmpty();
}

std::unique_ptr<PrintJob> QtPrinter::begin(const QString& documentName, const QString& pdfFallback) {
  if (hasConfiguredPrinter()) {
    if (!printQueueTakesPdf()) return std::make_unique<PrinterJob>(documentName, m_printerName);
    const QString printer = m_printerName.isEmpty() ? QPrinterInfo::defaultPrinterName() : m_printerName;
    return std::make_unique<SpooledPrinterJob>(documentName, printer, queuePaper(printer));
  }
  return beginPdfJob(documentName, pdfFallback);
}

bool QtPrinter::selectPrinter() {
  QPrinter printer;
  if (!m_printerName.isEmpty()) printer.setPrinterName(m_printerName);
  OwnedDialog<QPrintDialog> dialog(&printer, dialogOwner());
  if (dialog.exec() != QDialog::Accepted) return false;
  m_printerName = printer.printerName();
  return true;
}

std::unique_ptr<PrintJob> beginPdfJob(const QString& documentName, const QString& pdfPath) {
  return std::make_unique<PdfJob>(documentName, pdfPath);
}

}  // namespace platform
