// What the cells of the exported sheet hold: numbers, texts, the recorder's dates, and the progress line.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace exporting {

// A day/month/year date ("25/12/09", "25/12/2009"; "/", "-" or "." between) as one blank and
// DD/MM/YYYY; two-digit years are 20xx. Empty when the text is not a date.
QString sheetDate(QStringView field);

// The value of a field that is one finite decimal number and nothing else ("12", "-3.5",
// "1.2E3", ".5"), as a spreadsheet reads a typed number; nothing for any other text.
std::optional<double> sheetNumber(QStringView field);

// A text cell as the list row holds it: right-aligned in the column's width with leading
// blanks, but never cut.
QString sheetText(const QString& field, int width);

// The progress line: text 68 and "0%" at the start, text 68 and " p%" after sheet row k of n
// data rows (p = (k - 2) / n x 100 rounded down), text 68 and "100%" at the end.
QString progressStartText();
QString progressText(qint64 sheetRow, qint64 dataRows);
QString progressEndText();
// p of progressText.
qint64 progressPercent(qint64 sheetRow, qint64 dataRows);

}  // namespace exporting
