#include "qt_printer.h"

#include <QApplication>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace platform {

namespace {

// The views draw one-device-pixel lines: at this resolution they print as fine but clearly
// visible lines (about 0.17 mm), while text and curves stay vector-sharp.
constexpr int kPrintDpi = 150;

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

// Written through a QSaveFile: an earlier PDF of the same name stays whole until the new one is complete.
class PdfJob : public PrintJob {
 public:
  PdfJob(const QString& documentName, const QString& pdfPath) : m_file(pdfPath), m_path(pdfPath) {
    if (!m_file.open(QIODevice::WriteOnly)) {
      m_openError = m_file.errorString();
      return;
    }
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    m_writer->setTitle(documentName);
    m_writer->setCreator(QStringLiteral("Brennik AvelorViewer"));
    m_writer->setResolution(kPrintDpi);
    m_writer->setPageSize(QPageSize(QPageSize::A4));
    m_writer->setPageMargins(QMarginsF(0, 0, 0, 0));
  }
  // Without a file the painter draws into nothing and finish() reports why.
  QPagedPaintDevice* device() override { return m_writer.get(); }
  bool finish(QString* error) override {
    if (!m_writer) {
      if (error) *error = QStringLiteral("%1 could not be written: %2").arg(m_path, m_openError);
      return false;
    }
    m_writer.reset();
    if (m_file.commit()) return true;
    if (error) *error = QStringLiteral("%1 could not be written: %2").arg(m_path, m_file.errorString());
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
  QString m_openError;
  std::unique_ptr<QPdfWriter> m_writer;
};

}  // namespace

bool QtPrinter::hasConfiguredPrinter() const {
  return !m_printerName.isEmpty() || !QPrinterInfo::defaultPrinterName().isEmpty();
}

std::unique_ptr<PrintJob> QtPrinter::begin(const QString& documentName, const QString& pdfFallback) {
  if (hasConfiguredPrinter()) return std::make_unique<PrinterJob>(documentName, m_printerName);
  return beginPdfJob(documentName, pdfFallback);
}

bool QtPrinter::selectPrinter() {
  QPrinter printer;
  if (!m_printerName.isEmpty()) printer.setPrinterName(m_printerName);
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return false;
  m_printerName = printer.printerName();
  return true;
}

std::unique_ptr<PrintJob> beginPdfJob(const QString& documentName, const QString& pdfPath) {
  return std::make_unique<PdfJob>(documentName, pdfPath);
}

}  // namespace platform
