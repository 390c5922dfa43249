// Handing a finished document to one of the system's print queues.
#pragma once

#include <QPageLayout>
#include <QString>

namespace platform {

// Whether the queues take a finished PDF as a job (CUPS does). Where they do, the pages are drawn
// into a spool of the program's own and handed over whole, so a stopped job never reaches them.
bool printQueueTakesPdf();

// Sends the PDF at pdfPath to the queue `printer` as one job titled `title`, on the paper and in
// the orientation of `layout`; false with a reason when the queue refused it.
bool submitPdfToPrintQueue(const QString& printer, const QString& title, const QString& pdfPath,
                           const QPageLayout& layout, QString* error);

}  // namespace platform
