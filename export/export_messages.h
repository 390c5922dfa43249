// The messages of the spreadsheet export and the print commands when something fails, in four languages.
#pragma once

#include <QString>
#include <QStringList>

namespace exporting {

QString spreadsheetFailedMessage(const QString& reason);
QString workbookNotOpenedMessage(const QString& path, const QString& reason);
// The sheet holds `written` of the `total` rows (its row limit).
QString sheetRowsLeftOutMessage(qint64 written, qint64 total);
// The workbook no program opened was not copied into the Data folder (the user kept the file there).
QString workbookNotKeptMessage(const QString& path, const QString& reason);
// Text cells longer than a sheet cell holds, cut to its length; firstRow is the sheet row of the first.
QString sheetTextsCutMessage(qint64 cells, qint64 firstRow);
QString printFailedMessage(const QString& document, const QString& reason);
// No printer is set up: the prints were saved as these PDF files.
QString pdfSavedMessage(const QStringList& paths);
// A file or link that the shell could not open, with the shell's reason.
QString notOpenedMessage(const QString& target, const QString& reason);

}  // namespace exporting
