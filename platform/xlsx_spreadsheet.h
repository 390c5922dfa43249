// Workbooks written as .xlsx files with libxlsxwriter and opened with the desktop's spreadsheet program.
#pragma once

#include "spreadsheet.h"

namespace platform {

class XlsxSpreadsheet : public Spreadsheet {
 public:
  std::unique_ptr<Workbook> newWorkbook(QString* error) override;
};

}  // namespace platform
