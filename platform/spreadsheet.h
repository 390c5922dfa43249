// A new workbook filled row by row and then shown to the user.
#pragma once

#include "progress.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace platform {

struct HeaderStyle {
  quint32 interiorColour = 0;  // colour numbers: R + 256 G + 65536 B
  quint32 fontColour = 0;
  bool bold = false;
};

// One sheet. Rows and columns are 1-based as a spreadsheet counts them. Rows are written once and
// in ascending order, so that a sheet of a million rows never sits in memory.
class Workbook {
 public:
  static constexpr int kMaxRows = 1048576;
  static constexpr int kMaxColumns = 16384;
  static constexpr int kMaxTextLength = 32767;

  virtual ~Workbook() = default;
  // Before anything is written. False when the spreadsheet refuses the name: the sheet keeps its default.
  virtual bool setSheetName(const QString& name) = 0;
  // The style of row 1 from firstColumn to lastColumn, empty cells included. Declared before row 1
  // is written, as rows cannot be revisited.
  virtual void formatHeader(int firstColumn, int lastColumn, const HeaderStyle& style) = 0;
  // A text longer than kMaxTextLength keeps its first kMaxTextLength characters (the caller tells).
  virtual void setText(int row, int column, const QString& text) = 0;
  virtual void setNumber(int row, int column, double value) = 0;
  // Widths of the columns firstColumn..lastColumn fitted to their longest contents.
  virtual void autoFitColumns(int firstColumn, int lastColumn) = 0;
  // Completes the file at filePath() without opening it; false with a reason (naming the file)
  // when it could not be written whole, and then no file stays. `progress`, when given, is polled
  // while the file is completed and can stop it: false then with cancelled() and no file.
  virtual bool save(QString* error, const ProgressCallback& progress = {}) {
    (void)progress;
    if (error) *error = QStringLiteral("this workbook cannot be saved as a file");
    return false;
  }
  // Saves to a temporary file and opens it for the user; false with a reason (naming the file) on
  // failure, also when a cell could not be written. An opened file stays while the program runs
  // (the spreadsheet program reads it) and goes when it ends.
  virtual bool show(QString* error, const ProgressCallback& progress = {}) = 0;
  // The file show() saves to; it exists afterwards only when it was written whole.
  virtual QString filePath() const = 0;
  // save() or show() was stopped through its progress callback.
  virtual bool cancelled() const { return false; }
};

class Spreadsheet {
 public:
  virtual ~Spreadsheet() = default;
  // A workbook whose file, when shown, is named after documentName; nothing when none can be made.
  virtual std::unique_ptr<Workbook> newWorkbook(const QString& documentName, QString* error) = 0;
};

}  // namespace platform
