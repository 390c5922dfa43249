// A new workbook filled cell by cell and then shown to the user.
#pragma once

#include <QString>
#include <memory>

namespace platform {

struct HeaderStyle {
  quint32 interiorColour = 0;  // colour number
  quint32 fontColour = 0;
  bool bold = false;
};

class Workbook {
 public:
  virtual ~Workbook() = default;
  virtual void setSheetName(const QString& name) = 0;
  // Row and column are 1-based as a spreadsheet counts them.
  virtual void setText(int row, int column, const QString& text) = 0;
  virtual void setNumber(int row, int column, double value) = 0;
  virtual void formatHeader(int firstColumn, int lastColumn, const HeaderStyle& style) = 0;
  virtual void autoFitColumns() = 0;
  // Saves to a temporary file and opens it for the user; false with a reason on failure.
  virtual bool show(QString* error) = 0;
};

class Spreadsheet {
 public:
  virtual ~Spreadsheet() = default;
  // Nothing when no spreadsheet can be made.
  virtual std::unique_ptr<Workbook> newWorkbook(QString* error) = 0;
};

}  // namespace platform
