/*
 * Submits a finished PDF to CUPS as one job, with its paper and orientation as job options.
 */
#include "print_queue.h"

#include <QFile>
#include <QPageSize>

#include <cups/cups.h>

namespace platform {

bool printQueueTakesPdf() { return true; }

bool submitPdfToPrintQueue(const QString& printer, const QString& title, const QString& pdfPath,
                           const QPageLayout& layout, QString* error) {
  cups_option_t* options = nullptr;
  int count = 0;
  const QByteArray media = layout.pageSize().key().toUtf8();
  // cupsAddOption may move the array and returns its new length, so both are carried from call to
  // call.
  if (!media.isEmpty()) count = cupsAddOption("media", media.constData(), count, &options);
  // The pages are drawn turned already; the queue is told so, as Qt's own CUPS printing does.
  if (layout.orientation() == QPageLayout::Landscape) count = cupsAddOption("landscape", "", count, &options);
  const QByteArray name = printer.toLocal8Bit();
  // The job number is positive on success and 0 on failure. The converted strings are temporaries
  // that live until the call returns.
  const int job = cupsPrintFile(name.constData(), QFile::encodeName(pdfPath).constData(), title.toUtf8().constData(),
                                count, options);
  cupsFreeOptions(count, options);
  if (job > 0) return true;
  if (error)
    *error =
        QStringLiteral("the print queue %1 refused the job: %2").arg(printer, QString::fromUtf8(cupsLastErrorString()));
  return false;
}

}  // namespace platform
