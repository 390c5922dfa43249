#include "print_queue.h"

namespace platform {

// The GDI spooler takes pages drawn through a printer device, not a PDF file.
bool printQueueTakesPdf() { return false; }

bool submitPdfToPrintQueue(const QString& printer, const QString&, const QString&, const QPageLayout&, QString* error) {
  if (error) *error = QStringLiteral("the print queue %1 takes no PDF documents").arg(printer);
  return false;
}

}  // namespace platform
