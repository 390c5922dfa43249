#include "qt_printer.h"

#include <QApplication>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

namespace {

class QtPrintJob : public PrintJob {
 public:
  QtPrintJob(const QString& documentName, const QString& printerName, const QString& pdfPath)
      : m_printer(QPrinter::HighResolution), m_pdfPath(pdfPath) {
    m_printer.setDocName(documentName);
    m_printer.setPageSize(QPageSize(QPageSize::A4));
    if (!pdfPath.isEmpty()) {
      m_printer.setOutputFormat(QPrinter::PdfFormat);
      m_printer.setOutputFileName(pdfPath);
    } else if (!printerName.isEmpty()) {
      m_printer.setPrinterName(printerName);
    }
  }
  QPagedPaintDevice* device() override { return &m_printer; }
  bool finish(QString* error) override {
    if (m_printer.printerState() == QPrinter::Error) {
      if (error) *error = m_pdfPath.isEmpty() ? QStringLiteral("The printer reported an error") : QStringLiteral("%1 could not be written").arg(m_pdfPath);
      return false;
    }
    return true;
  }
  QString pdfPath() const override { return m_pdfPath; }

 private:
  QPrinter m_printer;
  QString m_pdfPath;
};

}  // namespace

bool QtPrinter::hasConfiguredPrinter() const {
  return !m_printerName.isEmpty() || !QPrinterInfo::defaultPrinterName().isEmpty();
}

std::unique_ptr<PrintJob> QtPrinter::begin(const QString& documentName, const QString& pdfFallback) {
  if (hasConfiguredPrinter()) return std::make_unique<QtPrintJob>(documentName, m_printerName, QString());
  return std::make_unique<QtPrintJob>(documentName, QString(), pdfFallback);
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
  return std::make_unique<QtPrintJob>(documentName, QString(), pdfPath);
}

}  // namespace platform
